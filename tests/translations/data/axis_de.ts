<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<!-- What a translator hands back for the example axis module: most texts
     translated, one left unfinished (lrelease leaves it out). -->
<TS version="2.1" language="de">
<context>
    <name>axis</name>
    <message>
        <source>Axis control</source>
        <translation>Achssteuerung</translation>
    </message>
    <message>
        <source>Drive interface</source>
        <translation>Antriebsschnittstelle</translation>
    </message>
    <message>
        <source>Drive not ready</source>
        <translation>Antrieb nicht bereit</translation>
    </message>
    <message>
        <source>Axis module not initialised</source>
        <translation>Achsmodul nicht initialisiert</translation>
    </message>
    <message>
        <source>Limit switches</source>
        <translation type="unfinished">Endschalter</translation>
    </message>
</context>
</TS>
