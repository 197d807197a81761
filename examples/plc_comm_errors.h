// plc_comm_errors.h -- error codes of the PLC communication module
//
// The transport layer reports its protocol faults 0x85000020 to 0x850000FF
// with the whole code as key; they live in the global block.

#pragma once

#include "ox_err_base.h"

//**ModuleCode:0x05000000
//**ModuleName:PLC communication
//**TextFile:plc_comm_errors
//**TextContext:plccomm

//**ErrBeginSubModules
//**Name:Connection
#define PLC_SUB_CONNECTION 0x00000400
//**Name:Variable access
#define PLC_SUB_VARIABLES 0x00000800
//**Name:Alarm transfer
#define PLC_SUB_ALARMS 0x00001000
//**ErrEndSubModules

//**ErrBeginGlobalErrorCodes
//**Text:PLC communication not started
#define PLC_ERR_NOT_STARTED 0x00000001
//**Text:Protocol fault: unexpected telegram
#define PLC_ERR_PROTOCOL_TELEGRAM 0x85000020
//**Text:Protocol fault: checksum mismatch
#define PLC_ERR_PROTOCOL_CHECKSUM 0x85000021
//**Text:Protocol fault (unspecified)
#define PLC_ERR_PROTOCOL 0x80000020
//**ErrEndErrorCodes

//**ErrBeginErrorCodes:PLC_SUB_CONNECTION
//**Text:Connection to the PLC lost
#define PLC_ERR_CONNECTION_LOST 0x80000001
//**Text:PLC does not answer, retrying
#define PLC_WARN_NO_ANSWER 0x00000002
//**Text:PLC address not reachable
#define PLC_ERR_UNREACHABLE 0x80000003
//**ErrEndErrorCodes

//**ErrBeginErrorCodes:PLC_SUB_VARIABLES
//**Text:Variable unknown in the PLC program
#define PLC_ERR_UNKNOWN_VARIABLE 0x80000001
//**Text:Variable is write-protected
#define PLC_ERR_READ_ONLY 0x80000002
//**Text:Value out of the variable's range
#define PLC_ERR_RANGE 0x80000003
//**ErrEndErrorCodes

//**ErrBeginErrorCodes:PLC_SUB_ALARMS
//**Text:Alarm buffer of the PLC overflowed
#define PLC_WARN_ALARM_OVERFLOW 0x00000001
//**ErrEndErrorCodes
