<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="es_ES">
<context>
    <name>AboutToolWindow</name>
    <message>
        <source>QUILLON_About</source>
        <translation>Acerca de Tavolux</translation>
    </message>
    <message>
        <source>About</source>
        <translation>Acerca de</translation>
    </message>
    <message>
        <source>Version</source>
        <translation>Versión</translation>
    </message>
    <message>
        <source>Copyright (C) Halvex Inc.</source>
        <translation>Copyright (C) Halvex Inc.</translation>
    </message>
    <message>
        <source>OK</source>
        <translation>Aceptar</translation>
    </message>
</context>
<context>
    <name>Broadcast</name>
    <message>
        <source>The server cannot be reached.</source>
        <translation>No se puede acceder al servidor.</translation>
    </message>
    <message>
        <source>The server refused the stream.</source>
        <translation>El servidor rechazó la emisión.</translation>
    </message>
    <message>
        <source>The server rejected the stream key.</source>
        <translation>El servidor rechazó la clave de emisión.</translation>
    </message>
    <message>
        <source>The connection dropped.</source>
        <translation>Se perdió la conexión.</translation>
    </message>
    <message>
        <source>The stream cannot be encoded.</source>
        <translation>No se puede codificar la emisión.</translation>
    </message>
    <message>
        <source>The address is not an rtmp:// or srt:// address.</source>
        <translation>La dirección no es una dirección rtmp:// ni srt://.</translation>
    </message>
    <message>
        <source>Off</source>
        <translation>Apagado</translation>
    </message>
    <message>
        <source>Connecting…</source>
        <translation>Conectando…</translation>
    </message>
    <message>
        <source>Live</source>
        <translation>En directo</translation>
    </message>
    <message>
        <source>Reconnecting…</source>
        <translation>Reconectando…</translation>
    </message>
    <message>
        <source>Not live.</source>
        <translation>No está en directo.</translation>
    </message>
    <message>
        <source>The microphone stopped; the stream goes on without sound.</source>
        <translation>El micrófono se detuvo; la emisión continúa sin sonido.</translation>
    </message>
</context>
<context>
    <name>CommandLine</name>
    <message>
        <source>Show diagnostic messages.</source>
        <translation>Mostrar mensajes de diagnóstico.</translation>
    </message>
    <message>
        <source>Viewer and presentation program for USB document cameras</source>
        <translation>Visor y programa de presentación para cámaras de documentos USB</translation>
    </message>
    <message>
        <source>path</source>
        <translation>ruta</translation>
    </message>
    <message>
        <source>A film to play, or a photograph or folder of photographs to show.</source>
        <translation>Una película para reproducir, o una foto o carpeta de fotos para mostrar.</translation>
    </message>
    <message>
        <source>[path]</source>
        <translation>[ruta]</translation>
    </message>
    <message>
        <source>Only one film, photograph or folder can be opened.</source>
        <translation>Solo se puede abrir una película, una foto o una carpeta.</translation>
    </message>
    <message>
        <source>&quot;%1&quot; cannot be opened as a film, a photograph or a folder of photographs.</source>
        <translation>«%1» no se puede abrir como película, foto ni carpeta de fotos.</translation>
    </message>
    <message>
        <source>&quot;%1&quot; does not exist.</source>
        <translation>«%1» no existe.</translation>
    </message>
    <message>
        <source>Starting with the live camera.</source>
        <translation>Se inicia con la imagen en directo de la cámara.</translation>
    </message>
    <message>
        <source>Share the picture to browsers on the network at start-up.</source>
        <translation>Compartir la imagen con los navegadores de la red al iniciar.</translation>
    </message>
    <message>
        <source>port</source>
        <translation>puerto</translation>
    </message>
    <message>
        <source>The first port to share on (8090 when not given).</source>
        <translation>El primer puerto para compartir (8090 si no se indica).</translation>
    </message>
    <message>
        <source>Tavolux is running already but does not answer. Try again once it has ended.</source>
        <translation>Tavolux ya se está ejecutando pero no responde. Vuelva a intentarlo cuando haya terminado.</translation>
    </message>
    <message>
        <source>address</source>
        <translation>dirección</translation>
    </message>
    <message>
        <source>Go live to a streaming server (rtmp:// or srt://) at start-up; the stream key comes from TAVOLUX_STREAM_KEY or the saved key.</source>
        <translation>Emitir en directo a un servidor de streaming (rtmp:// o srt://) al iniciar; la clave de emisión viene de TAVOLUX_STREAM_KEY o de la clave guardada.</translation>
    </message>
    <message>
        <source>--broadcast takes an rtmp://, rtmps:// or srt:// address.</source>
        <translation>--broadcast requiere una dirección rtmp://, rtmps:// o srt://.</translation>
    </message>
    <message>
        <source>Offer the picture as a camera to video-call programs at start-up.</source>
        <translation>Ofrecer la imagen como cámara a los programas de videollamada al iniciar.</translation>
    </message>
    <message>
        <source>file</source>
        <translation>archivo</translation>
    </message>
    <message>
        <source>Write the sheets on the images named after it into one searchable PDF, without a window.</source>
        <translation>Escribir las hojas de las imágenes indicadas a continuación en un único PDF con búsqueda, sin ventana.</translation>
    </message>
    <message>
        <source>look</source>
        <translation>aspecto</translation>
    </message>
    <message>
        <source>The look of scanned pages: colour, grey or document (the default).</source>
        <translation>El aspecto de las páginas escaneadas: colour (color), grey (grises) o document (documento, predeterminado).</translation>
    </message>
    <message>
        <source>--scan needs at least one image.</source>
        <translation>--scan necesita al menos una imagen.</translation>
    </message>
    <message>
        <source>--scan-look goes with --scan.</source>
        <translation>--scan-look se usa junto con --scan.</translation>
    </message>
</context>
<context>
    <name>CompareView</name>
    <message>
        <source>Press Hold, pick a snapshot below or drop a picture here.</source>
        <translation>Pulse Retener, elija una instantánea abajo o suelte aquí una imagen.</translation>
    </message>
    <message>
        <source>Live</source>
        <translation>En vivo</translation>
    </message>
</context>
<context>
    <name>EffectToolWindow</name>
    <message>
        <source>Color Effect</source>
        <translation>Efecto de color</translation>
    </message>
</context>
<context>
    <name>MainWindow</name>
    <message>
        <source>Width</source>
        <translation>Grosor</translation>
    </message>
    <message>
        <source>Line Width</source>
        <translation>Grosor de línea</translation>
    </message>
    <message>
        <source>Line Color</source>
        <translation>Color de línea</translation>
    </message>
    <message>
        <source>Fill Color</source>
        <translation>Relleno</translation>
    </message>
    <message>
        <source>Live</source>
        <translation>En vivo</translation>
    </message>
    <message>
        <source>Film</source>
        <translation>Vídeo</translation>
    </message>
    <message>
        <source>Photograph</source>
        <translation>Fotos</translation>
    </message>
    <message>
        <source>Drawing Board</source>
        <translation>Pizarra</translation>
    </message>
    <message>
        <source>Noting</source>
        <translation>Anotar</translation>
    </message>
    <message>
        <source>Line</source>
        <translation>Línea</translation>
    </message>
    <message>
        <source>Rectangle</source>
        <translation>Rectángulo</translation>
    </message>
    <message>
        <source>Freehand</source>
        <translation>Mano alzada</translation>
    </message>
    <message>
        <source>Circle</source>
        <translation>Círculo</translation>
    </message>
    <message>
        <source>Arrow</source>
        <translation>Flecha</translation>
    </message>
    <message>
        <source>Triangle</source>
        <translation>Triángulo</translation>
    </message>
    <message>
        <source>Eraser</source>
        <translation>Borrador</translation>
    </message>
    <message>
        <source>Text</source>
        <translation>Texto</translation>
    </message>
    <message>
        <source>Erase all</source>
        <translation>Borrar todo</translation>
    </message>
    <message>
        <source>Clip image</source>
        <translation>Recortar imagen</translation>
    </message>
    <message>
        <source>Hand</source>
        <translation>Mover</translation>
    </message>
    <message>
        <source>Fill background</source>
        <translation>Rellenar fondo</translation>
    </message>
    <message>
        <source>Assisting</source>
        <translation>Efectos</translation>
    </message>
    <message>
        <source>Mask</source>
        <translation>Máscara</translation>
    </message>
    <message>
        <source>Effect</source>
        <translation>Efecto</translation>
    </message>
    <message>
        <source>Adjustment</source>
        <translation>Imagen</translation>
    </message>
    <message>
        <source>Zoom out</source>
        <translation>Alejar</translation>
    </message>
    <message>
        <source>Zoom in</source>
        <translation>Acercar</translation>
    </message>
    <message>
        <source>Reset zoom</source>
        <translation>Restablecer zoom</translation>
    </message>
    <message>
        <source>Auto focus</source>
        <translation>Enfoque automático</translation>
    </message>
    <message>
        <source>Brightness down</source>
        <translation>Menos brillo</translation>
    </message>
    <message>
        <source>Brightness up</source>
        <translation>Más brillo</translation>
    </message>
    <message>
        <source>Rotate</source>
        <translation>Girar</translation>
    </message>
    <message>
        <source>Freeze</source>
        <translation>Congelar</translation>
    </message>
    <message>
        <source>Recording</source>
        <translation>Grabación</translation>
    </message>
    <message>
        <source>Record video</source>
        <translation>Grabar vídeo</translation>
    </message>
    <message>
        <source>Take snapshot</source>
        <translation>Capturar imagen</translation>
    </message>
    <message>
        <source>Settings</source>
        <translation>Configuración</translation>
    </message>
    <message>
        <source>Print</source>
        <translation>Imprimir</translation>
    </message>
    <message>
        <source>Error</source>
        <translation>Error</translation>
    </message>
    <message>
        <source>Please select a folder first.</source>
        <translation>Seleccione primero una carpeta.</translation>
    </message>
    <message>
        <source>All supported media files (*.avi *.mov *.mp4)</source>
        <translation>Todos los archivos multimedia compatibles (*.avi *.mov *.mp4)</translation>
    </message>
    <message>
        <source>The film &quot;%1&quot; cannot be played.</source>
        <translation>No se puede reproducir el vídeo «%1».</translation>
    </message>
    <message>
        <source>The folder &quot;%1&quot; does not exist any more.</source>
        <translation>La carpeta «%1» ya no existe.</translation>
    </message>
    <message>
        <source>Background Color</source>
        <translation>Color de fondo</translation>
    </message>
    <message>
        <source>No printers found on this system.</source>
        <translation>No se ha encontrado ninguna impresora en este sistema.</translation>
    </message>
    <message>
        <source>Highlighter</source>
        <translation>Resaltador</translation>
    </message>
    <message>
        <source>Undo</source>
        <translation>Deshacer</translation>
    </message>
    <message>
        <source>Redo</source>
        <translation>Rehacer</translation>
    </message>
    <message>
        <source>Open film</source>
        <translation>Abrir vídeo</translation>
    </message>
    <message>
        <source>Play</source>
        <translation>Reproducir</translation>
    </message>
    <message>
        <source>Pause</source>
        <translation>Pausa</translation>
    </message>
    <message>
        <source>Stop</source>
        <translation>Detener</translation>
    </message>
    <message>
        <source>Step back</source>
        <translation>Retroceder</translation>
    </message>
    <message>
        <source>Step forward</source>
        <translation>Avanzar</translation>
    </message>
    <message>
        <source>Volume</source>
        <translation>Volumen</translation>
    </message>
    <message>
        <source>Open folder</source>
        <translation>Abrir carpeta</translation>
    </message>
    <message>
        <source>Previous photograph</source>
        <translation>Foto anterior</translation>
    </message>
    <message>
        <source>Slide show</source>
        <translation>Presentación</translation>
    </message>
    <message>
        <source>Next photograph</source>
        <translation>Foto siguiente</translation>
    </message>
    <message>
        <source>Thumbnails</source>
        <translation>Miniaturas</translation>
    </message>
    <message>
        <source>Slide show interval</source>
        <translation>Intervalo de presentación</translation>
    </message>
    <message>
        <source>Presenting view</source>
        <translation>Vista de presentación</translation>
    </message>
    <message>
        <source>Leave the presenting view, close the tool window or cancel a shape</source>
        <translation>Salir de la vista de presentación, cerrar la ventana de herramientas o cancelar una forma</translation>
    </message>
    <message>
        <source>Pan a zoomed picture; previous and next photograph</source>
        <translation>Desplazar la imagen ampliada; foto anterior y siguiente</translation>
    </message>
    <message>
        <source>Play and pause the film; start and stop the slide show</source>
        <translation>Reproducir y pausar el vídeo; iniciar y detener la presentación</translation>
    </message>
    <message>
        <source>Show the keys</source>
        <translation>Mostrar las teclas</translation>
    </message>
    <message>
        <source>%1 (%2)</source>
        <translation>%1 (%2)</translation>
    </message>
    <message>
        <source>Keys</source>
        <translation>Teclas</translation>
    </message>
    <message>
        <source>Share</source>
        <translation>Compartir</translation>
    </message>
    <message>
        <source>The recording&apos;s folder was deleted during the recording.</source>
        <translation>La carpeta de la grabación se eliminó durante la grabación.</translation>
    </message>
    <message>
        <source>The disk is full, so the recording has stopped.</source>
        <translation>El disco está lleno, así que la grabación se ha detenido.</translation>
    </message>
    <message>
        <source>The movie could not be written any further, so the recording has stopped.</source>
        <translation>No se ha podido seguir escribiendo el vídeo, así que la grabación se ha detenido.</translation>
    </message>
    <message>
        <source>The camera was lost, so the recording has stopped.</source>
        <translation>Se ha perdido la cámara, así que la grabación se ha detenido.</translation>
    </message>
    <message>
        <source>The movie could not be saved.</source>
        <translation>No se ha podido guardar el vídeo.</translation>
    </message>
    <message>
        <source>The movie was saved to %1.</source>
        <translation>El vídeo se ha guardado en %1.</translation>
    </message>
    <message>
        <source>The snapshot could not be saved to %1.</source>
        <translation>No se ha podido guardar la captura en %1.</translation>
    </message>
    <message>
        <source>The camera is not connected, so there is nothing to record.</source>
        <translation>La cámara no está conectada, así que no hay nada que grabar.</translation>
    </message>
    <message>
        <source>The camera is not connected, so there is no picture to save.</source>
        <translation>La cámara no está conectada, así que no hay ninguna imagen que guardar.</translation>
    </message>
    <message>
        <source>The camera cannot stream at %1 x %2. It streams at %3 x %4 instead.</source>
        <translation>La cámara no puede transmitir a %1 x %2. Transmite a %3 x %4 en su lugar.</translation>
    </message>
    <message>
        <source>The camera is not connected.</source>
        <translation>La cámara no está conectada.</translation>
    </message>
    <message>
        <source>Compare</source>
        <translation>Comparar</translation>
    </message>
    <message>
        <source>Hold</source>
        <translation>Retener</translation>
    </message>
    <message>
        <source>The live picture has nothing to hold yet.</source>
        <translation>La imagen en directo aún no tiene nada que retener.</translation>
    </message>
    <message>
        <source>The picture &quot;%1&quot; cannot be shown.</source>
        <translation>La imagen «%1» no se puede mostrar.</translation>
    </message>
    <message>
        <source>The camera is not connected, so there is nothing to hold.</source>
        <translation>La cámara no está conectada, así que no hay nada que retener.</translation>
    </message>
    <message>
        <source>The picture is being shared; its viewers will lose it.</source>
        <translation>La imagen se está compartiendo; sus espectadores la perderán.</translation>
    </message>
    <message>
        <source>A recording is running; it will be stopped and kept.</source>
        <translation>Hay una grabación en curso; se detendrá y se guardará.</translation>
    </message>
    <message>
        <source>The drawing on the photograph has not been saved.</source>
        <translation>El dibujo sobre la foto no se ha guardado.</translation>
    </message>
    <message>
        <source>The drawing on the drawing board has not been saved.</source>
        <translation>El dibujo de la pizarra no se ha guardado.</translation>
    </message>
    <message>
        <source>Close</source>
        <translation>Cerrar</translation>
    </message>
    <message>
        <source>Close Tavolux?</source>
        <translation>¿Cerrar Tavolux?</translation>
    </message>
    <message>
        <source>Virtual camera</source>
        <translation>Cámara virtual</translation>
    </message>
    <message>
        <source>Recording without sound, as chosen in the settings.</source>
        <translation>Grabación sin sonido, como se eligió en la configuración.</translation>
    </message>
    <message>
        <source>Recording without sound: no microphone was found.</source>
        <translation>Grabación sin sonido: no se encontró ningún micrófono.</translation>
    </message>
    <message>
        <source>Recording without sound: the microphone did not start.</source>
        <translation>Grabación sin sonido: el micrófono no se inició.</translation>
    </message>
    <message>
        <source>Nothing was recorded: the recording was stopped before its first picture.</source>
        <translation>No se ha grabado nada: la grabación se detuvo antes de su primera imagen.</translation>
    </message>
    <message>
        <source>shared · %1</source>
        <translation>compartido · %1</translation>
    </message>
    <message>
        <source>Hold or click again for colours and widths</source>
        <translation>Mantener pulsado o volver a hacer clic para colores y grosores</translation>
    </message>
    <message>
        <source>Hold or click again for widths</source>
        <translation>Mantener pulsado o volver a hacer clic para el grosor</translation>
    </message>
    <message>
        <source>Hold or click again for the font, colour and size</source>
        <translation>Mantener pulsado o volver a hacer clic para la fuente, el color y el tamaño</translation>
    </message>
    <message>
        <source>Drawing tools: hold or click again for colours and widths</source>
        <translation>Herramientas de dibujo: mantener pulsado o volver a hacer clic para colores y grosores</translation>
    </message>
    <message>
        <source>Check its cable, and that no other program is using the camera.</source>
        <translation>Compruebe el cable y que ningún otro programa esté usando la cámara.</translation>
    </message>
    <message>
        <source>The folder &quot;%1&quot; holds no photographs.</source>
        <translation>La carpeta «%1» no contiene fotografías.</translation>
    </message>
    <message>
        <source>The virtual camera stopped: %1</source>
        <translation>La cámara virtual se ha detenido: %1</translation>
    </message>
    <message>
        <source>Broadcast</source>
        <translation>Emisión</translation>
    </message>
    <message>
        <source>Enter the streaming server&apos;s address in the settings first.</source>
        <translation>Introduzca primero la dirección del servidor de streaming en la configuración.</translation>
    </message>
    <message>
        <source>Broadcast: %1</source>
        <translation>Emisión: %1</translation>
    </message>
    <message>
        <source>Scan pages</source>
        <translation>Escanear páginas</translation>
    </message>
    <message>
        <source>Take the page while scanning</source>
        <translation>Tomar la página al escanear</translation>
    </message>
    <message>
        <source>There is no picture to scan yet.</source>
        <translation>Todavía no hay ninguna imagen que escanear.</translation>
    </message>
    <message>
        <source>No sheet was found: the whole picture is taken.</source>
        <translation>No se encontró ninguna hoja: se toma la imagen completa.</translation>
    </message>
    <message>
        <source>The page could not be kept in %1, so it was not added.</source>
        <translation>La página no se pudo guardar en %1, así que no se añadió.</translation>
    </message>
    <message>
        <source>Page %1 taken.</source>
        <translation>Página %1 tomada.</translation>
    </message>
    <message>
        <source>There are no pages to save yet.</source>
        <translation>Todavía no hay páginas que guardar.</translation>
    </message>
    <message>
        <source>Save PDF</source>
        <translation>Guardar PDF</translation>
    </message>
    <message>
        <source>PDF documents (*.pdf)</source>
        <translation>Documentos PDF (*.pdf)</translation>
    </message>
    <message>
        <source>The PDF cannot be written into the folder %1.</source>
        <translation>No se puede escribir el PDF en la carpeta %1.</translation>
    </message>
    <message>
        <source>The PDF could not be written to %1.</source>
        <translation>No se pudo escribir el PDF en %1.</translation>
    </message>
    <message>
        <source>%1 pages saved as %2.</source>
        <translation>%1 páginas guardadas como %2.</translation>
    </message>
    <message>
        <source>Question</source>
        <translation>Pregunta</translation>
    </message>
    <message>
        <source>The pages of a scan that was not saved are still there. Take them up again?</source>
        <translation>Las páginas de un escaneo que no se guardó siguen ahí. ¿Recuperarlas?</translation>
    </message>
    <message>
        <source>Restore</source>
        <translation>Recuperar</translation>
    </message>
    <message>
        <source>Discard</source>
        <translation>Descartar</translation>
    </message>
    <message>
        <source>The pages of the last scan could not be read from %1.</source>
        <translation>No se pudieron leer las páginas del último escaneo de %1.</translation>
    </message>
    <message>
        <source>The %1 pages of the last scan are back.</source>
        <translation>Las %1 páginas del último escaneo han vuelto.</translation>
    </message>
    <message>
        <source>The microphone stopped: the recording goes on without sound.</source>
        <translation>El micrófono se detuvo: la grabación sigue sin sonido.</translation>
    </message>
</context>
<context>
    <name>MaskToolWindow</name>
    <message>
        <source>Effect</source>
        <translation>Máscara</translation>
    </message>
</context>
<context>
    <name>OSDProcessor</name>
    <message>
        <source>waiting for the camera…</source>
        <translation>esperando a la cámara…</translation>
    </message>
</context>
<context>
    <name>PhotographSource</name>
    <message>
        <source>The photograph &quot;%1&quot; cannot be read: the file is damaged or holds no picture.</source>
        <translation>La fotografía «%1» no se puede leer: el archivo está dañado o no contiene ninguna imagen.</translation>
    </message>
    <message>
        <source>The photograph &quot;%1&quot; is damaged: part of the picture is missing.</source>
        <translation>La fotografía «%1» está dañada: falta parte de la imagen.</translation>
    </message>
    <message>
        <source>The photograph &quot;%1&quot; is too large to be shown.</source>
        <translation>La fotografía «%1» es demasiado grande para mostrarse.</translation>
    </message>
    <message>
        <source>The photograph &quot;%1&quot; is no longer there, so it cannot be shown again.</source>
        <translation>La fotografía «%1» ya no existe, por lo que no se puede volver a mostrar.</translation>
    </message>
</context>
<context>
    <name>QObject</name>
    <message>
        <source>Line</source>
        <translation>Línea</translation>
    </message>
    <message>
        <source>Rectangle</source>
        <translation>Rectángulo</translation>
    </message>
    <message>
        <source>Freehand</source>
        <translation>Mano alzada</translation>
    </message>
    <message>
        <source>Circle</source>
        <translation>Círculo</translation>
    </message>
    <message>
        <source>Arrow</source>
        <translation>Flecha</translation>
    </message>
    <message>
        <source>Triangle</source>
        <translation>Triángulo</translation>
    </message>
    <message>
        <source>Eraser</source>
        <translation>Borrador</translation>
    </message>
    <message>
        <source>Highlighter</source>
        <translation>Resaltador</translation>
    </message>
</context>
<context>
    <name>ScanCommand</name>
    <message>
        <source>&quot;%1&quot; is no look: colour, grey or document.</source>
        <translation>«%1» no es un aspecto: colour, grey o document.</translation>
    </message>
    <message>
        <source>&quot;%1&quot; cannot be read as a picture: %2</source>
        <translation>«%1» no se puede leer como imagen: %2</translation>
    </message>
    <message>
        <source>&quot;%1&quot; does not exist.</source>
        <translation>«%1» no existe.</translation>
    </message>
    <message>
        <source>sheet found</source>
        <translation>hoja encontrada</translation>
    </message>
    <message>
        <source>no sheet found, the whole picture is taken</source>
        <translation>no se encontró ninguna hoja, se toma la imagen entera</translation>
    </message>
    <message>
        <source>page %1 (%2): %3, %4, %5 words</source>
        <translation>página %1 (%2): %3, %4, %5 palabras</translation>
    </message>
</context>
<context>
    <name>ScanPdfWriter</name>
    <message>
        <source>there are no pages</source>
        <translation>no hay páginas</translation>
    </message>
    <message>
        <source>text recognition for &quot;%1&quot; is not installed</source>
        <translation>el reconocimiento de texto para «%1» no está instalado</translation>
    </message>
    <message>
        <source>no folder for the page pictures</source>
        <translation>no hay carpeta para las imágenes de las páginas</translation>
    </message>
    <message>
        <source>the PDF cannot be started</source>
        <translation>no se puede iniciar el PDF</translation>
    </message>
    <message>
        <source>page %1 cannot be read</source>
        <translation>no se puede leer la página %1</translation>
    </message>
    <message>
        <source>page %1 cannot be written</source>
        <translation>no se puede escribir la página %1</translation>
    </message>
    <message>
        <source>the PDF cannot be finished</source>
        <translation>no se puede terminar el PDF</translation>
    </message>
    <message>
        <source>&quot;%1&quot; cannot be written</source>
        <translation>no se puede escribir «%1»</translation>
    </message>
</context>
<context>
    <name>ScanToolWindow</name>
    <message>
        <source>Colour</source>
        <translation>Color</translation>
    </message>
    <message>
        <source>Greys</source>
        <translation>Grises</translation>
    </message>
    <message>
        <source>Document</source>
        <translation>Documento</translation>
    </message>
    <message>
        <source>Scan</source>
        <translation>Escanear</translation>
    </message>
    <message>
        <source>Look</source>
        <translation>Aspecto</translation>
    </message>
    <message>
        <source>With the drawing and masks</source>
        <translation>Con el dibujo y las máscaras</translation>
    </message>
    <message>
        <source>Take page</source>
        <translation>Tomar</translation>
    </message>
    <message>
        <source>Retake last</source>
        <translation>Repetir última</translation>
    </message>
    <message>
        <source>Delete page</source>
        <translation>Borrar página</translation>
    </message>
    <message>
        <source>Copy text</source>
        <translation>Copiar texto</translation>
    </message>
    <message>
        <source>Save PDF</source>
        <translation>Guardar PDF</translation>
    </message>
    <message>
        <source>Save PDF as…</source>
        <translation>Guardar como…</translation>
    </message>
    <message>
        <source>Saving the PDF…</source>
        <translation>Guardando el PDF…</translation>
    </message>
    <message>
        <source>Click the picture or press Enter to take a page.</source>
        <translation>Haga clic en la imagen o pulse Intro para tomar una página.</translation>
    </message>
    <message>
        <source>Pages: %1</source>
        <translation>Páginas: %1</translation>
    </message>
    <message>
        <source>%1, still being read: %2</source>
        <translation>%1, aún en lectura: %2</translation>
    </message>
    <message>
        <source>No pages yet.</source>
        <translation>Todavía no hay páginas.</translation>
    </message>
    <message>
        <source>The text of this page is being read.</source>
        <translation>Se está leyendo el texto de esta página.</translation>
    </message>
    <message>
        <source>Error</source>
        <translation>Error</translation>
    </message>
    <message>
        <source>Page %1 could not be deleted from the disk.</source>
        <translation>No se pudo borrar la página %1 del disco.</translation>
    </message>
    <message>
        <source>Page %1 is still being read; its text comes in a moment.</source>
        <translation>La página %1 aún se está leyendo; su texto llega enseguida.</translation>
    </message>
    <message>
        <source>No text was found on page %1.</source>
        <translation>No se encontró texto en la página %1.</translation>
    </message>
    <message>
        <source>The text of page %1 is on the clipboard.</source>
        <translation>El texto de la página %1 está en el portapapeles.</translation>
    </message>
</context>
<context>
    <name>SettingsToolWindow</name>
    <message>
        <source>Setting</source>
        <translation>Configuración</translation>
    </message>
    <message>
        <source>Flicker</source>
        <translation>Parpadeo</translation>
    </message>
    <message>
        <source>Resolution</source>
        <translation>Resolución</translation>
    </message>
    <message>
        <source>Capture</source>
        <translation>Captura</translation>
    </message>
    <message>
        <source>Single</source>
        <translation>Individual</translation>
    </message>
    <message>
        <source>Continuous</source>
        <translation>Continua</translation>
    </message>
    <message>
        <source>Time</source>
        <translation>Intervalo</translation>
    </message>
    <message>
        <source>sec</source>
        <translation>seg</translation>
    </message>
    <message>
        <source>min</source>
        <translation>min</translation>
    </message>
    <message>
        <source>hr</source>
        <translation>h</translation>
    </message>
    <message>
        <source>Browse</source>
        <translation>Cambiar</translation>
    </message>
    <message>
        <source>Save as</source>
        <translation>Fotos en</translation>
    </message>
    <message>
        <source>RecordingSave</source>
        <translation>Vídeos en</translation>
    </message>
    <message>
        <source>Recording</source>
        <translation>Vídeos en</translation>
    </message>
    <message>
        <source>OK</source>
        <translation>Aceptar</translation>
    </message>
    <message>
        <source>Cancel</source>
        <translation>Cancelar</translation>
    </message>
    <message>
        <source>Using a recording resolution of %1x%2 may cause low framerate when the PC isn&apos;t powerful. Continue?</source>
        <translation>Una resolución de %1x%2 puede reducir la velocidad de fotogramas si el PC no es potente. ¿Continuar?</translation>
    </message>
    <message>
        <source>Question</source>
        <translation>Pregunta</translation>
    </message>
    <message>
        <source>Share quality</source>
        <translation>Calidad</translation>
    </message>
    <message>
        <source>Share rate</source>
        <translation>Cadencia</translation>
    </message>
    <message>
        <source>%1 per second</source>
        <translation>%1 por segundo</translation>
    </message>
    <message>
        <source>Microphone</source>
        <translation>Micrófono</translation>
    </message>
    <message>
        <source>Webcam</source>
        <translation>Webcam</translation>
    </message>
    <message>
        <source>Off</source>
        <translation>Desactivada</translation>
    </message>
    <message>
        <source>On</source>
        <translation>Activada</translation>
    </message>
    <message>
        <source>Camera</source>
        <translation>Cámara</translation>
    </message>
    <message>
        <source>Default input</source>
        <translation>Por defecto</translation>
    </message>
    <message>
        <source>%1 (not connected)</source>
        <translation>%1 (no conectado)</translation>
    </message>
    <message>
        <source>No sound</source>
        <translation>Sin sonido</translation>
    </message>
    <message>
        <source>Broadcast</source>
        <translation>Emisión</translation>
    </message>
    <message>
        <source>Server</source>
        <translation>Servidor</translation>
    </message>
    <message>
        <source>Stream key</source>
        <translation>Clave</translation>
    </message>
    <message>
        <source>none</source>
        <translation>ninguna</translation>
    </message>
    <message>
        <source>saved, type to replace</source>
        <translation>guardada; escriba otra</translation>
    </message>
    <message>
        <source>Bitrate</source>
        <translation>Tasa de bits</translation>
    </message>
    <message>
        <source>%1 Mbit/s</source>
        <translation>%1 Mbit/s</translation>
    </message>
    <message>
        <source>The stream key could not be saved.</source>
        <translation>No se pudo guardar la clave de transmisión.</translation>
    </message>
    <message>
        <source>The streaming server&apos;s address could not be saved.</source>
        <translation>No se pudo guardar la dirección del servidor de transmisión.</translation>
    </message>
</context>
<context>
    <name>ShareServer</name>
    <message>
        <source>The system&apos;s random source cannot be read.</source>
        <translation>No se puede leer la fuente aleatoria del sistema.</translation>
    </message>
    <message>
        <source>Port %1 is in use: %2</source>
        <translation>El puerto %1 está en uso: %2</translation>
    </message>
    <message>
        <source>Ports %1 to %2 are all in use.</source>
        <translation>Los puertos %1 a %2 están todos en uso.</translation>
    </message>
</context>
<context>
    <name>ShareToolWindow</name>
    <message>
        <source>Share</source>
        <translation>Compartir</translation>
    </message>
    <message>
        <source>Share the picture</source>
        <translation>Compartir la imagen</translation>
    </message>
    <message>
        <source>Error</source>
        <translation>Error</translation>
    </message>
    <message>
        <source>Sharing could not start.</source>
        <translation>No se pudo empezar a compartir.</translation>
    </message>
    <message>
        <source>Not sharing.</source>
        <translation>No se está compartiendo.</translation>
    </message>
    <message>
        <source>This computer has no network address that others can reach.</source>
        <translation>Este equipo no tiene ninguna dirección de red accesible para otros.</translation>
    </message>
    <message>
        <source>Open one of these addresses in a browser on the local network:</source>
        <translation>Abra una de estas direcciones en un navegador de la red local:</translation>
    </message>
    <message>
        <source>Viewers: %1</source>
        <translation>Espectadores: %1</translation>
    </message>
    <message>
        <source>Show “shared” on the picture while presenting</source>
        <translation>Mostrar «compartido» en la imagen al presentar</translation>
    </message>
</context>
<context>
    <name>SnapshotStrip</name>
    <message>
        <source>No snapshots yet.</source>
        <translation>Todavía no hay capturas.</translation>
    </message>
    <message>
        <source>The snapshot folder cannot be read.</source>
        <translation>No se puede leer la carpeta de capturas.</translation>
    </message>
</context>
<context>
    <name>TextToolWindow</name>
    <message>
        <source>Text</source>
        <translation>Texto</translation>
    </message>
    <message>
        <source>Color</source>
        <translation>Color</translation>
    </message>
</context>
<context>
    <name>VirtualCamera</name>
    <message>
        <source>No PipeWire runs in this session and no v4l2loopback device exists. Install the package v4l2loopback-dkms and run: sudo modprobe v4l2loopback exclusive_caps=1 card_label=Tavolux</source>
        <translation>No hay PipeWire en esta sesión ni ningún dispositivo v4l2loopback. Instale el paquete v4l2loopback-dkms y ejecute: sudo modprobe v4l2loopback exclusive_caps=1 card_label=Tavolux</translation>
    </message>
    <message>
        <source>the PipeWire camera &quot;%1&quot;</source>
        <translation>la cámara de PipeWire «%1»</translation>
    </message>
    <message>
        <source>The loopback device %1 went away.</source>
        <translation>El dispositivo de bucle %1 ha desaparecido.</translation>
    </message>
</context>
</TS>
