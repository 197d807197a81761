<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<!-- Translations of another context: installed under the axis module's
     TextFile, it is a foreign file for that module. -->
<TS version="2.1" language="fr">
<context>
    <name>spindle</name>
    <message>
        <source>Drive not ready</source>
        <translation>Variateur pas prêt</translation>
    </message>
</context>
</TS>
