#if !defined(AXIS_ERRORS_H)
#define AXIS_ERRORS_H
// error codes of the axis module
//**ModuleCode:0x300000
//**ModuleName:Axis control
//**TextFile:axis_errors
//**TextContext:axis
//**ErrBeginSubModules
//**Name:Drive interface
#define AXIS_SUB_DRIVE 0x400
//**Name:Limit switches
#define AXIS_SUB_LIMITS 0x800
//**ErrEndSubModules
//**ErrBeginGlobalErrorCodes
#define AXIS_OK OX_ERR_SUCCESS
//**Text:Axis module not initialised
#define AXIS_ERR_NOT_INITIALISED 0x1
//**ErrEndErrorCodes
//**ErrBeginErrorCodes:AXIS_SUB_DRIVE
// faults reported by the drive
//**Text:Drive not ready
#define AXIS_ERR_DRIVE_NOT_READY 0x1
//**Text:   Drive overtemperature
#define AXIS_ERR_DRIVE_HOT 2
//**ErrEndErrorCodes
#endif
