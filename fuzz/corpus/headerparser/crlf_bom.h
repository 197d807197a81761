//**ModuleCode: 0x80000000 
//**ModuleName:CRLF ä
//**ErrBeginGlobalErrorCodes
//**Text:t
#define X 0x80000001
//**ErrEndErrorCodes
