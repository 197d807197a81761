/*
 * Error codes of the spindle module.
 *
 * Codes with bit 31 set are faults that stop the machine; the same error
 * number without bit 31 is the matching warning.
 */
#ifndef SPINDLE_ERRORS_H
#define SPINDLE_ERRORS_H

//**ModuleCode:0x00400000
//**ModuleName:Spindle control
//**TextFile:spindle_errors
//**TextContext:spindle

///////////////////////////////////////////////////////////////////////////////
//**ErrBeginSubModules
//**Name:Spindle drive
#define SPINDLE_SUB_DRIVE 0x00000400
//**Name:Tool clamp
#define SPINDLE_SUB_CLAMP 0x00000800
//**Name:Coolant supply
#define SPINDLE_SUB_COOLANT 0x00000C00
//**ErrEndSubModules

///////////////////////////////////////////////////////////////////////////////
//**ErrBeginGlobalErrorCodes
#define SPINDLE_OK OX_ERR_SUCCESS            // no error
#define SPINDLE_FAILED OX_ERR_FAIL           // generic failure, no text of its own
//**Text:Spindle module not configured
#define SPINDLE_ERR_NOT_CONFIGURED 0x00000001
//**Text:Spindle parameters are inconsistent
#define SPINDLE_ERR_PARAMETERS 0x80000002
//**ErrEndErrorCodes

///////////////////////////////////////////////////////////////////////////////
//**ErrBeginErrorCodes:SPINDLE_SUB_DRIVE
//**Text:Spindle speed deviates from the set point
#define SPINDLE_WARN_SPEED_DEVIATION 0x00000001
//**Text:Spindle speed out of tolerance, feed stopped
#define SPINDLE_ERR_SPEED_DEVIATION 0x80000001
//**Text:Spindle motor temperature high
#define SPINDLE_WARN_MOTOR_HOT 0x00000002
//**Text:Spindle motor overheated, drive switched off
#define SPINDLE_ERR_MOTOR_HOT 0x80000002
//**ErrEndErrorCodes

//**ErrBeginErrorCodes:SPINDLE_SUB_CLAMP
// the clamp reports through the tool changer's I/O
//**Text:Tool not clamped
#define SPINDLE_ERR_TOOL_NOT_CLAMPED 0x80000001
//**Text:Clamp pressure low
#define SPINDLE_WARN_CLAMP_PRESSURE 0x00000003
//**ErrEndErrorCodes

//**ErrBeginErrorCodes:SPINDLE_SUB_COOLANT
//**Text:Coolant level low
#define SPINDLE_WARN_COOLANT_LEVEL 0x00000001
//**Text:Coolant pump failed
#define SPINDLE_ERR_COOLANT_PUMP 0x80000004
//**ErrEndErrorCodes

#endif /* SPINDLE_ERRORS_H */
