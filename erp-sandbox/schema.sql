-- The ERP sandbox's tables: the management database and every company
-- database, named as the program names them. Text columns compare as SQL
-- Server's do (letter case and trailing blanks ignored): the sandbox gives
-- every char/varchar/text column the TSQL collation when it creates them.
--
-- Each block starts with "-- database: manage" or "-- database: company".
-- A subsystem that lands adds its tables in a block of its own below.
-- A block that a sandbox made before it must get too says from which
-- version of the schema it is ("-- database: company, version 2"; blocks
-- without one are version 1): a new sandbox is made whole and stamped with
-- the latest version, and an older one gets the blocks above its version
-- when the sandbox first opens it.

-- database: manage
-- Login hand-over, companies, users (login session).
create table log_History (
  LogNum varchar(200) not null primary key,
  admin_code varchar(20),
  login_id varchar(20),
  log_date datetime
);
create table Cominfo_M (
  com_code varchar(20) not null primary key,
  Com_Name nvarchar(100),
  stts char(1) not null default '0',
  OnlineServer varchar(100), ImgServer varchar(100), OnlineName varchar(100),
  MainServer varchar(100), MainName varchar(100),
  LocalServer varchar(100), LocalName varchar(100),
  SmsServer varchar(100), SmsName varchar(100),
  MySqlServer varchar(100), MySqlName varchar(100), MySqlUSer varchar(100), MySqlPass varchar(100),
  JBeaSong_Balju_Use_GonGeupGa char(1), B2Bvat char(1),
  sp_code varchar(7)
);
create table Cominfo_T (
  Com_Code varchar(20) not null,
  user_id varchar(20) not null,
  User_Name nvarchar(50),
  User_Level char(1),
  ChangGo_Code varchar(10),
  Sale_Place_Code varchar(10),
  PosVer varchar(5),
  stts char(1) not null default '0',
  primary key (Com_Code, user_id)
);
-- Machine addresses a login may run on (sale screen start-up).
create table Cominfo_T_MacAddress (
  Com_Code varchar(20) not null,
  user_id varchar(20) not null,
  Lock_Kind char(1),
  MacAddress1 varchar(20), MacAddress2 varchar(20), MacAddress3 varchar(20),
  MacAddress4 varchar(20), MacAddress5 varchar(20),
  primary key (Com_Code, user_id)
);
create table Cominfo_M_MacAddress (
  Com_Code varchar(20) not null,
  MacAddress varchar(20) not null
);
-- Postal codes (code finder on the management database).
create table tb_zip (
  zipcode varchar(7) not null,
  sido nvarchar(20), gugun nvarchar(30), dong nvarchar(50), bunji nvarchar(30),
  seq integer
);

-- database: company
-- Company-wide values: the goods-code prefix (system id).
create table Comm_System_Info (
  Admin_Code varchar(20) not null primary key,
  sp_code varchar(7)
);
-- Stores, with the business-day closing time "H:M".
create table Comm_Sale_Place_M (
  Admin_Code varchar(20) not null,
  Sale_Place_Code varchar(10) not null,
  Sale_Place_Name nvarchar(50),
  close_time varchar(6),
  stts char(1) not null default '0',
  primary key (Admin_Code, Sale_Place_Code)
);
-- Code lists: Kind '002' stock-movement kinds, '010' warehouses.
create table Comm_CodeX (
  Admin_Code varchar(20) not null,
  Kind varchar(3) not null,
  Code varchar(10) not null,
  Name nvarchar(50),
  stts char(1) not null default '0',
  primary key (Admin_Code, Kind, Code)
);
-- Warehouses of a store (Stts '1' = in use).
create table Comm_Sale_Place_ChangGo (
  Admin_Code varchar(20) not null,
  Sale_Place_Code varchar(10) not null,
  ChangGo_Code varchar(10) not null,
  Stts char(1) not null default '1',
  primary key (Admin_Code, Sale_Place_Code, ChangGo_Code)
);
-- Trading partners; the walk-in customer is "POS 일반소비자".
create table Comm_GereaChei (
  Admin_Code varchar(20) not null,
  GereaChei_Code varchar(10) not null,
  GereaChei_Name nvarchar(100),
  Sa_No varchar(20), Ceo nvarchar(50), Tel varchar(20), Fax varchar(20), Addr nvarchar(200),
  Gubun char(1), Hp varchar(20), Email varchar(100),
  Open_Date varchar(10), Remk nvarchar(200),
  stts char(1) not null default '0',
  -- The sale screen's slip query names a direct-delivery supplier's code and
  -- name G_code and G_name: the same values under those names.
  G_code varchar(10) generated always as (GereaChei_Code) virtual,
  G_name nvarchar(100) generated always as (GereaChei_Name) virtual,
  primary key (Admin_Code, GereaChei_Code)
);
-- The till's settings, one row per company and POS user.
create table Comm_Pos_info (
  Admin_Code varchar(20) not null,
  User_ID varchar(20) not null,
  Sale_Place_Code varchar(10),
  Goods_DisYul numeric(5,2) not null default 0,
  Point_Yul numeric(5,2) not null default 0,
  SpsColGuBun varchar(60) not null default '1,0,1,1,1,0,0,1,1,1,1,1,0,0',
  GName nvarchar(100) not null default '', Gsano varchar(20) not null default '',
  GCeo nvarchar(50) not null default '', GAddr nvarchar(200) not null default '',
  GTel varchar(20) not null default '',
  Remk1 nvarchar(100) not null default '', Remk2 nvarchar(100) not null default '',
  Remk3 nvarchar(100) not null default '', Remk4 nvarchar(100) not null default '',
  PointUse integer not null default 0,
  Member_Find_Len integer not null default 0,
  PosButtonGubun varchar(60) not null default '1,1,1,1,1,1,1,1,1,1,1,1,1,1,1,1,1',
  Set_ChangGoCode varchar(10) not null default '',
  CardUSe_YN char(1) not null default 'N',
  Card_ip varchar(50) not null default '', Card_Port varchar(10) not null default '',
  Termid varchar(20) not null default '', TermVersion varchar(10) not null default '',
  Pos_PanDanGu char(1) not null default '3',
  PrinterKind varchar(20) not null default '',
  PortKind varchar(5) not null default '',
  Point_Gubun char(1) not null default '0',
  Point_Location char(1) not null default '0',
  Point_Search_Url varchar(200) not null default '',
  Point_Minus_Url varchar(200) not null default '',
  Point_Update char(1) not null default 'N',
  meachulTodayView char(1) not null default 'Y',
  SiJea_Amt money not null default 0,
  primary key (Admin_Code, User_ID)
);
-- The cash account of each store.
create table Comm_Cash_Bank (
  Admin_Code varchar(20) not null,
  Sale_Place_Code varchar(10) not null,
  Bank_Code varchar(20) not null,
  Bank_Name nvarchar(50),
  stts char(1) not null default '0',
  primary key (Admin_Code, Sale_Place_Code, Bank_Code)
);
-- Goods: 13-digit goods code, prices by price kind 1..5, points. The goods,
-- their barcodes and stock are kept in the order of their keys, as the
-- server's clustered keys keep them ("without rowid"): a lookup that reads
-- every goods row (the code finder's "contains" search) reads each once.
create table Comm_Goods (
  Admin_Code varchar(20) not null,
  G_Code varchar(13) not null,
  G_OnCode varchar(30),
  G_Name nvarchar(100),
  G_Stand nvarchar(50),
  G_JeaJoChe nvarchar(50),
  G_dn1 money, G_dn2 money, G_dn3 money, G_dn4 money, G_dn5 money,
  DaiPyo_YN char(1),
  Point money,
  stts char(1) not null default '0',
  in_date datetime,
  primary key (Admin_Code, G_Code)
) without rowid;
-- Official barcodes of goods.
create table Comm_Goods_interCode (
  Admin_Code varchar(20) not null,
  G_Code varchar(13) not null,
  Barcode varchar(30) not null,
  primary key (Admin_Code, G_Code, Barcode)
) without rowid;
create index Comm_Goods_interCode_Barcode on Comm_Goods_interCode (Admin_Code, Barcode);
-- Stock per warehouse.
create table JeGoM (
  Admin_Code varchar(20) not null,
  ChangGo_Code varchar(10) not null,
  G_Code varchar(13) not null,
  Qty numeric(18,0) not null default 0,
  primary key (Admin_Code, ChangGo_Code, G_Code)
) without rowid;
-- Members, grades and point balances.
create table Comm_Member (
  Admin_Code varchar(20) not null,
  MID varchar(20) not null,
  MName nvarchar(50),
  Off_ID varchar(30),
  ON_ID varchar(30),
  MHp varchar(20), MTel varchar(20),
  MSalePlaceCode varchar(10),
  in_date varchar(10),
  membergrade varchar(5),
  STTS char(1) not null default '0',
  primary key (Admin_Code, MID)
);
create table Comm_MemberGrade (
  Admin_Code varchar(20) not null,
  member_grade varchar(5) not null,
  grade_name nvarchar(30),
  dispercent numeric(5,2) not null default 0,
  stts char(1) not null default '0',
  primary key (Admin_Code, member_grade)
);
create table Comm_MeMber_Deposit_info (
  Admin_Code varchar(20) not null,
  MID varchar(20) not null,
  GUBUN char(1) not null,
  DEPOSIT money not null default 0,
  USE_DEPOSIT money not null default 0,
  DEPOSIT_TODAY money not null default 0,
  RESENT_DATE varchar(10),
  primary key (Admin_Code, MID, GUBUN)
);
-- Sale headers (written by the posting; today's sales read them).
create table Sale_MeaChulM (
  Admin_Code varchar(20) not null,
  Sl_No varchar(20) not null,
  Site_Code varchar(10), MeaChul_date varchar(10), Jumun_Gu varchar(10), Comp_no varchar(10),
  user_id varchar(20), User_name nvarchar(50), MeaChul_Amt money,
  Beasong_Stts varchar(5), Beasong_date varchar(10), ipKum_Stts varchar(5), ipKum_Gu varchar(2),
  ipkum_date varchar(10), Subul_kind varchar(5), Pakage_Gu varchar(2), Jumun_Route varchar(10),
  stts char(1) not null default '0', Remk nvarchar(200), Sale_Place varchar(10), vatYN char(1),
  Jumun_Date varchar(10), Jumun_Time varchar(8), in_user varchar(20), in_date datetime,
  OffSet_Sl_No varchar(20),
  primary key (Admin_Code, Sl_No)
);
-- Today's sales of a store and cashier, by order date or by business date;
-- the amount rides along so that the sum reads the index alone.
create index Sale_MeaChulM_JumunDate on Sale_MeaChulM (Admin_Code, Jumun_Date, Sale_Place, in_user, stts, MeaChul_Amt);
create index Sale_MeaChulM_MeaChulDate on Sale_MeaChulM (Admin_Code, MeaChul_date, Sale_Place, in_user, stts, MeaChul_Amt);

-- database: company
-- Sale lines (written by the posting; the sale screen reads a finished slip
-- back by its barcode, with the purchase lines a direct delivery made).
create table Sale_MeaChulT (
  Admin_Code varchar(20) not null,
  Sl_No varchar(20) not null,
  Seq int not null,
  ChangGo_Code varchar(10), subul_kind varchar(5),
  G_Code varchar(13), G_OnCode varchar(30), G_name nvarchar(100), G_Stand nvarchar(50),
  G_Color nvarchar(50), G_Opt nvarchar(50), G_Multiopt nvarchar(100),
  G_Price money, PanMeaDanGa money, G_Qty numeric(18,0),
  J_Beasong varchar(20), M_no varchar(20), stts char(1) not null default '0', BS_Qty numeric(18,0),
  JorderNum varchar(20), JOrderNum_Seq varchar(10),
  Barcode varchar(30), Amt money, Dis_Gu varchar(2), in_user varchar(20), in_date datetime,
  primary key (Admin_Code, Sl_No, Seq)
);
-- Purchases from a supplier that delivers a sale directly, and their lines.
create table IpGo_GumeaM (
  Admin_Code varchar(20) not null,
  Gumea_No varchar(20) not null,
  Sl_No varchar(20), GuMeaCom_Code varchar(20),
  stts char(1) not null default '0',
  primary key (Admin_Code, Gumea_No)
);
create table IpGo_GumeaT (
  Admin_Code varchar(20) not null,
  Gumea_No varchar(20) not null,
  seq int not null,
  stts char(1) not null default '0',
  primary key (Admin_Code, Gumea_No, seq)
);
-- database: company
-- The sale posting: payment entries, held orders and the points row's
-- running totals (its lines go into Sale_MeaChulT above).
create table if not exists Acct_IpJi_Info (
  Admin_Code varchar(20) not null,
  Seq integer primary key autoincrement,
  ac_no varchar(20) not null, ac_date varchar(10), sl_no varchar(20), comp_no varchar(10),
  subul_kind varchar(5), remk nvarchar(200), bank_code varchar(20), bank_name nvarchar(50),
  card_code varchar(20), card_gano varchar(30), card_name nvarchar(50), etc nvarchar(50),
  vat_amt money, supply_amt money, hap_amt money, in_user varchar(20), stts varchar(2), in_date datetime
);
create index if not exists Acct_IpJi_Info_Ac on Acct_IpJi_Info (Admin_Code, ac_no);
create index if not exists Acct_IpJi_Info_Sl on Acct_IpJi_Info (Admin_Code, sl_no);
create table if not exists Sale_MeaChulM_POS_BoRyu (
  Admin_Code varchar(20) not null,
  Br_No varchar(20) not null,
  Br_Date varchar(10), Remk nvarchar(200),
  OffSet_Sl_No varchar(30), OffSet_Remk nvarchar(100),
  stts char(1) not null default '0',
  primary key (Admin_Code, Br_No)
);
alter table Comm_MeMber_Deposit_info add column Gumea_AMT money not null default 0;
alter table Comm_MeMber_Deposit_info add column stts char(1) not null default '0';
-- database: company
-- Held orders: the master gets what the list and the recall read; the lines
-- of each held order.
alter table Sale_MeaChulM_POS_BoRyu add column Sale_Place varchar(10);
alter table Sale_MeaChulM_POS_BoRyu add column In_User varchar(20);
alter table Sale_MeaChulM_POS_BoRyu add column MeaChul_Date varchar(10);
alter table Sale_MeaChulM_POS_BoRyu add column MeaChul_Time varchar(8);
alter table Sale_MeaChulM_POS_BoRyu add column Jumun_Route varchar(10);
alter table Sale_MeaChulM_POS_BoRyu add column User_ID varchar(20);
alter table Sale_MeaChulM_POS_BoRyu add column User_Name nvarchar(50);
alter table Sale_MeaChulM_POS_BoRyu add column MeaChul_Amt money not null default 0;
alter table Sale_MeaChulM_POS_BoRyu add column in_date datetime;
create table Sale_MeaChulT_POS_BoRyu (
  Admin_Code varchar(20) not null,
  Br_No varchar(20) not null,
  Seq int not null,
  Sale_Place varchar(10), in_User varchar(20), in_Date varchar(10),
  ChangGo_Code varchar(10), ChangGo_name nvarchar(50),
  subul_kind varchar(5), subul_kind_name nvarchar(50),
  G_Oncode varchar(30), G_Code varchar(13), G_name nvarchar(100), G_Stand nvarchar(50), G_Mfname nvarchar(50),
  G_Price money not null default 0, PanMeaDanGa money not null default 0, G_Qty numeric(18,0) not null default 0,
  stts char(1) not null default '0',
  primary key (Admin_Code, Br_No, Seq)
);
-- database: company
-- The settings screen: the till's settings record as it saves it (store
-- columns of its own, a status, who changed it when) and the company's
-- details it falls back on for the receipt header.
alter table Comm_Pos_info add column SalePlaceCode varchar(10);
alter table Comm_Pos_info add column Set_SalePlaceCode varchar(10);
alter table Comm_Pos_info add column PosSiJeainfo money not null default 0;
alter table Comm_Pos_info add column ServeAmt_YN char(1) not null default 'N';
alter table Comm_Pos_info add column tirloMeachul char(1) not null default 'N';
alter table Comm_Pos_info add column img_up varchar(200) not null default '';
alter table Comm_Pos_info add column img_Down varchar(200) not null default '';
alter table Comm_Pos_info add column in_date varchar(10);
alter table Comm_Pos_info add column in_user varchar(20);
alter table Comm_Pos_info add column up_date varchar(10);
alter table Comm_Pos_info add column up_user varchar(20);
alter table Comm_Pos_info add column stts char(1) not null default '0';
create table Comm_Cominfo (
  Admin_Code varchar(20) not null primary key,
  Name nvarchar(100), Ceo nvarchar(50), Com_No varchar(20), Addr nvarchar(200), Tel varchar(20)
);
-- database: company
-- The member screen reads a grade's name as Member_GradeName.
alter table Comm_MemberGrade rename column grade_name to Member_GradeName;
-- database: company
-- The member screen's register: the member's details it saves and shows.
alter table Comm_Member add column MjuminNo varchar(20) not null default '';
alter table Comm_Member add column MBirth varchar(10) not null default '';
alter table Comm_Member add column MSex nvarchar(10) not null default '';
alter table Comm_Member add column MEmail varchar(100) not null default '';
alter table Comm_Member add column MPost varchar(10) not null default '';
alter table Comm_Member add column MAddr nvarchar(200) not null default '';
alter table Comm_Member add column Remk nvarchar(200) not null default '';
alter table Comm_Member add column in_user varchar(20);
-- The card host's approvals and cancels of the payment dialog, one row in
-- each table per approval record (SP_POS_CardinfoM_Save); cancel mode reads
-- Card_infoM back with the slip's payment entries, reprints read both.
create table if not exists Card_infoM (
  admin_code varchar(20) not null, sl_no varchar(30) not null, re_authno varchar(20) not null,
  auth_gibun varchar(4), version varchar(10), msg_cd varchar(4), term_id varchar(20), tx_type varchar(4),
  ms_data nvarchar(200), filler32 varchar(40), ins_mon varchar(2),
  amount money not null default 0, svcAmt money not null default 0, taxAmt money not null default 0,
  otx_dt varchar(14), re_auth_no varchar(20),
  org_flag varchar(2), org_code varchar(10), org_term_id varchar(20), org_tx_type varchar(4),
  org_ms_data nvarchar(200), org_filler32 varchar(40), org_ins_mon varchar(2),
  co_amount money not null default 0, co_svcAmt money not null default 0, co_taxAmt money not null default 0,
  org_otx_dt varchar(14), org_re_authno varchar(20), org_filler2 varchar(4),
  stts char(1) not null default '0', in_date datetime, in_user nvarchar(50),
  primary key (admin_code, sl_no, re_authno, auth_gibun)
);
create table if not exists Card_infoT (
  Admin_code varchar(20) not null, sl_no varchar(30) not null, Re_AuthNo varchar(20) not null,
  auth_gibun varchar(4),
  StrRespMsgCode varchar(10), Aux1 nvarchar(100), CardCompName nvarchar(50), gCompCode varchar(30),
  maeipCompName nvarchar(50), tx_Date varchar(20), tx_Code varchar(30), Aux2 nvarchar(100), Aux3 nvarchar(100),
  Etc1 nvarchar(100), Etc2 nvarchar(100), RespMsg nvarchar(200), Aux4 nvarchar(100),
  RespMsg_Print1 nvarchar(200), RespMsg_Print2 nvarchar(200), RespMsg_Print3 nvarchar(200), Aux5 nvarchar(200),
  Etc3 nvarchar(100), stts char(1) not null default '0', in_date datetime, in_user nvarchar(50),
  primary key (Admin_code, sl_no, Re_AuthNo, auth_gibun)
);
-- database: company
-- The till and the daily report: the older float screen's daily float rows
-- of a store (S_Amt as text, any number of rows a day), the accounting
-- entries the till cash screen books (Moriq_Sp_Acct_Account_Insert: 'C'
-- deposit, 'D' withdrawal, on the store's cash account), and the indexes the
-- daily report reads the day's and the month's sales by.
create table if not exists COMM_POS_SIJEA (
  Seq integer primary key autoincrement,
  admin_code varchar(20) not null,
  Sale_Place_code varchar(10) not null,
  in_date varchar(10) not null,
  S_Amt varchar(20),
  stts char(1) not null default '0'
);
create index if not exists COMM_POS_SIJEA_Day on COMM_POS_SIJEA (admin_code, Sale_Place_code, in_date);
create table if not exists Acct_Account (
  Admin_Code varchar(20) not null,
  KL_No varchar(20) not null,
  KL_Date varchar(10), KL_Gubun char(1), Bank_Code varchar(20), Account_Code varchar(10), DC_Gubun char(1),
  GereaChei_Code varchar(10), GereaChei_Name nvarchar(100), Etc1 nvarchar(50), Etc2 nvarchar(50),
  Remk nvarchar(200), Etc3 nvarchar(50), Amt money not null default 0,
  Etc4 nvarchar(50), Etc5 nvarchar(50), Etc6 nvarchar(50),
  in_user varchar(20), in_date datetime, stts char(1) not null default '0',
  primary key (Admin_Code, KL_No)
);
create index if not exists Acct_Account_Day on Acct_Account (Admin_Code, KL_Date);
create index if not exists Sale_MeaChulM_Day on Sale_MeaChulM (Admin_Code, MeaChul_date);
-- database: manage
-- The company's stock cost method ('1' weighted average of the receipts,
-- anything else the last receipt's unit cost).
alter table Cominfo_M add column WonGa_Calc_Method char(1) collate TSQL;
-- database: company
-- Stock: receipts into a warehouse (stock in); sales (Sale_MeaChulT) take
-- stock out. A goods item's base stock, its representative goods (goods
-- synchronised with another count as that one when asked) and its brand; the
-- makers' brands. UM_GUBUN 'Y': goods in use, listed by the goods finders.
create table JeGo_IpGo (
  Admin_Code varchar(20) not null,
  IpGo_No varchar(20) not null,
  Seq int not null,
  IpGo_Date varchar(10) not null,
  ChangGo_Code varchar(10) not null,
  G_Code varchar(13) not null,
  GereaChei_Code varchar(10),
  Qty numeric(18,0) not null default 0,
  DanGa money not null default 0,
  stts char(1) not null default '0',
  primary key (Admin_Code, IpGo_No, Seq)
);
create index JeGo_IpGo_Goods on JeGo_IpGo (Admin_Code, G_Code, ChangGo_Code);
create index Sale_MeaChulT_Goods on Sale_MeaChulT (Admin_Code, G_Code, ChangGo_Code);
alter table Comm_Goods add column G_Brand varchar(10) collate TSQL;
alter table Comm_Goods add column UM_GUBUN char(1) collate TSQL not null default 'Y';
alter table Comm_Goods add column G_GiJunJeaGo numeric(18,0) not null default 0;
alter table Comm_Goods add column DaiPyo_G_Code varchar(13) collate TSQL;
create table Comm_Brand (
  Admin_Code varchar(20) not null,
  Brand_Code varchar(10) not null,
  Brand_Name nvarchar(50),
  Mf_Name nvarchar(50),
  stts char(1) not null default '0',
  primary key (Admin_Code, Brand_Code)
);
-- The stock table the sale screen reads follows the receipts and the sale
-- lines as they are written.
create trigger JeGo_IpGo_Stock after insert on JeGo_IpGo when new.stts <> '9'
begin
  insert or ignore into JeGoM (Admin_Code, ChangGo_Code, G_Code, Qty)
    values (new.Admin_Code, new.ChangGo_Code, new.G_Code, 0);
  update JeGoM set Qty = Qty + new.Qty
    where Admin_Code = new.Admin_Code and ChangGo_Code = new.ChangGo_Code and G_Code = new.G_Code;
end;
create trigger Sale_MeaChulT_Stock after insert on Sale_MeaChulT
  when new.ChangGo_Code is not null and new.G_Code is not null
begin
  insert or ignore into JeGoM (Admin_Code, ChangGo_Code, G_Code, Qty)
    values (new.Admin_Code, new.ChangGo_Code, new.G_Code, 0);
  update JeGoM set Qty = Qty - case substr(new.subul_kind, 1, 2) when '22' then new.G_Qty
                                    when '21' then -new.G_Qty else 0 end
    where Admin_Code = new.Admin_Code and ChangGo_Code = new.ChangGo_Code and G_Code = new.G_Code;
end;

-- database: company
-- The code finder's goods statement scans the goods and, for each one, seeks
-- its official barcode and its stock in the user's warehouse. These indexes
-- lead with the goods code, so each step of a seek is decided on one column
-- instead of the company code first (the same for every goods).
create index Comm_Goods_interCode_Goods on Comm_Goods_interCode (G_Code, Admin_Code);
create index JeGoM_Goods on JeGoM (G_Code, ChangGo_Code, Admin_Code);

-- database: company
-- The card companies the ERP keeps with the shop's merchant numbers: the
-- payment dialog lists those for the till (c_remk 'POS 신용카드', codes 2xx)
-- when a card is taken without approval, and the card payment entry carries
-- the chosen one's merchant number.
create table Comm_Card (
  admin_code varchar(20) not null,
  c_code varchar(10) not null,
  c_name nvarchar(50),
  c_gaNo varchar(30),
  c_remk nvarchar(100),
  stts char(1) not null default '0',
  primary key (admin_code, c_code)
);

-- database: company, version 2
-- The till's own record of each member sale's points, one row per slip with a
-- member, written with the sale: the points it spent locally and at the
-- online shop and the points it earned. A refund of the slip takes back
-- exactly what it earned, whatever the points rate is by then.
create table Sale_MeaChulM_POS_Point (
  Admin_Code varchar(20) not null,
  Sl_No varchar(20) not null,
  Mid varchar(20) not null,
  Use_Point money not null default 0,
  Use_Point_Online money not null default 0,
  Add_Point money not null default 0,
  in_date datetime,
  primary key (Admin_Code, Sl_No)
);
