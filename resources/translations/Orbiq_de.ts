<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="de_DE">
<context>
    <name>AboutToolWindow</name>
    <message>
        <source>QUILLON_About</source>
        <translation>Über Tavolux</translation>
    </message>
</context>
</TS>
