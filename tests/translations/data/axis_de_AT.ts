<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<!-- The Austrian variant, for the locale fallback: one text of its own. -->
<TS version="2.1" language="de_AT">
<context>
    <name>axis</name>
    <message>
        <source>Drive not ready</source>
        <translation>Antrieb nicht bereit (AT)</translation>
    </message>
</context>
</TS>
