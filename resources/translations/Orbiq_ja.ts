<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="ja_JP">
<context>
    <name>AboutToolWindow</name>
    <message>
        <source>QUILLON_About</source>
        <translation>Tavolux について</translation>
    </message>
</context>
</TS>
