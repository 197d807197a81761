//**ModuleCode:0x100000000
//**ModuleName:
