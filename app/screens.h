#pragma once
// The screens the sale screen opens, put in place once for the program (and
// for the tests that open every form the way the program does).
//
//   formsqt::InstallIfDisplay(argc, argv);
//   InstallScreens();

void InstallScreens();
