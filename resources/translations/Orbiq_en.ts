<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="en_US">
<context>
    <name>AboutToolWindow</name>
    <message>
        <source>QUILLON_About</source>
        <translation>About</translation>
    </message>
</context>
</TS>
