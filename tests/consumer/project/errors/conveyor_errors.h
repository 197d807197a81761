#if !defined(CONVEYOR_ERRORS_H)
#define CONVEYOR_ERRORS_H
//**ModuleCode:0x600000
//**ModuleName:Conveyor
//**TextFile:conveyor_errors
//**TextContext:conveyor
//**ErrBeginSubModules
//**Name:Belt drive
#define CONVEYOR_SUB_BELT 0x400
//**ErrEndSubModules
//**ErrBeginErrorCodes:CONVEYOR_SUB_BELT
//**Text:Belt stalled
#define CONVEYOR_ERR_BELT_STALLED 0x1
//**ErrEndErrorCodes
#endif
