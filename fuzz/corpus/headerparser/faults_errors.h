//**ModuleCode:0x500000
//**ModuleName:Faults
//**ErrBeginSubModules
//**Name:One
#define F_ONE 0x400
//**Name:Twice
#define F_ONE 0x400
#define F_BAD 0xZZ
//**ErrEndSubModules
//**ErrBeginErrorCodes:F_MISSING
//**Text:lost
#define F_E1 0x1
//**ErrEndErrorCodes
//**ErrBeginGlobalErrorCodes
//**Text:global
#define F_G OX_ERR_FAIL
//**Text:unterminated
