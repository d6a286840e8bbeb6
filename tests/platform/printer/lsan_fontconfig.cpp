// fontconfig, pango and glib keep their font caches for the whole process and
// free them never; LeakSanitizer is told not to count them.
extern "C" const char* __lsan_default_suppressions() {
    return "leak:libfontconfig.so\nleak:libpango\nleak:libglib\nleak:libgobject\nleak:libharfbuzz\n";
}
