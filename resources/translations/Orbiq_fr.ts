<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="fr_FR">
<context>
    <name>AboutToolWindow</name>
    <message>
        <source>QUILLON_About</source>
        <translation>À propos de Tavolux</translation>
    </message>
</context>
</TS>
