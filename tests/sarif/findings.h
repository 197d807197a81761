// A header with a finding of every form of fix: a decimal-looking value (two
// readings), a macro call (a replacement) and an alias with its own text (a
// move of two lines).
//**ModuleCode:0x300000
//**ModuleName:SARIF fixture
//**ErrBeginGlobalErrorCodes
//**Text:Decimal-looking
#define E_A 10
//**Text:Macro call
#define E_B __MSABI_LONG(0x2)
//**Text:Alias text
#define E_C E_A
//**Text:After the alias
#define E_D 0x4
//**ErrEndErrorCodes
