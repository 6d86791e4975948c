<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="zh_TW">
<context>
    <name>AboutToolWindow</name>
    <message>
        <source>QUILLON_About</source>
        <translation>關於 Tavolux</translation>
    </message>
</context>
</TS>
