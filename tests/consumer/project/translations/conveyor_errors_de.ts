<?xml version="1.0" encoding="UTF-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="de">
    <context>
        <name>conveyor</name>
        <message>
            <location filename="../errors/conveyor_errors.h" line="4"/>
            <source>Conveyor</source>
            <extracomment>module 0x00600000</extracomment>
            <translation>Förderband</translation>
        </message>
        <message>
            <location filename="../errors/conveyor_errors.h" line="9"/>
            <source>Belt drive</source>
            <extracomment>sub-module 0x00600400 CONVEYOR_SUB_BELT</extracomment>
            <translation>Bandantrieb</translation>
        </message>
        <message>
            <location filename="../errors/conveyor_errors.h" line="13"/>
            <source>Belt stalled</source>
            <extracomment>error 0x00600401 CONVEYOR_ERR_BELT_STALLED</extracomment>
            <translation>Band blockiert</translation>
        </message>
    </context>
</TS>
