#if !defined(GRIPPER_ERRORS_H)
#define GRIPPER_ERRORS_H
//**ModuleCode:0x700000
//**ModuleName:Gripper
//**TextFile:gripper_errors
//**TextContext:gripper
//**ErrBeginSubModules
//**Name:Jaws
#define GRIPPER_SUB_JAWS 0x400
//**ErrEndSubModules
//**ErrBeginErrorCodes:GRIPPER_SUB_JAWS
//**Text:Jaws blocked
#define GRIPPER_ERR_JAWS_BLOCKED 0x1
//**ErrEndErrorCodes
#endif
