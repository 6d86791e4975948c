<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="en_US">
<context>
    <name>AboutToolWindow</name>
    <message>
        <source>QUILLON_About</source>
        <translation>About</translation>
    </message>
    <message>
        <source>About</source>
        <translation></translation>
    </message>
    <message>
        <source>Version</source>
        <translation></translation>
    </message>
    <message>
        <source>Copyright (C) Halvex Inc.</source>
        <translation></translation>
    </message>
    <message>
        <source>OK</source>
        <translation></translation>
    </message>
</context>
<context>
    <name>Broadcast</name>
    <message>
        <source>The server cannot be reached.</source>
        <translation></translation>
    </message>
    <message>
        <source>The server refused the stream.</source>
        <translation></translation>
    </message>
    <message>
        <source>The server rejected the stream key.</source>
        <translation></translation>
    </message>
    <message>
        <source>The connection dropped.</source>
        <translation></translation>
    </message>
    <message>
        <source>The stream cannot be encoded.</source>
        <translation></translation>
    </message>
    <message>
        <source>The address is not an rtmp:// or srt:// address.</source>
        <translation></translation>
    </message>
    <message>
        <source>Off</source>
        <translation></translation>
    </message>
    <message>
        <source>Connecting…</source>
        <translation></translation>
    </message>
    <message>
        <source>Live</source>
        <translation></translation>
    </message>
    <message>
        <source>Reconnecting…</source>
        <translation></translation>
    </message>
    <message>
        <source>Not live.</source>
        <translation></translation>
    </message>
    <message>
        <source>The microphone stopped; the stream goes on without sound.</source>
        <translation></translation>
    </message>
</context>
<context>
    <name>CommandLine</name>
    <message>
        <source>Show diagnostic messages.</source>
        <translation></translation>
    </message>
    <message>
        <source>Viewer and presentation program for USB document cameras</source>
        <translation></translation>
    </message>
    <message>
        <source>path</source>
        <translation></translation>
    </message>
    <message>
        <source>A film to play, or a photograph or folder of photographs to show.</source>
        <translation></translation>
    </message>
    <message>
        <source>[path]</source>
        <translation></translation>
    </message>
    <message>
        <source>Only one film, photograph or folder can be opened.</source>
        <translation></translation>
    </message>
    <message>
        <source>&quot;%1&quot; cannot be opened as a film, a photograph or a folder of photographs.</source>
        <translation></translation>
    </message>
    <message>
        <source>&quot;%1&quot; does not exist.</source>
        <translation></translation>
    </message>
    <message>
        <source>Starting with the live camera.</source>
        <translation></translation>
    </message>
    <message>
        <source>Share the picture to browsers on the network at start-up.</source>
        <translation></translation>
    </message>
    <message>
        <source>port</source>
        <translation></translation>
    </message>
    <message>
        <source>The first port to share on (8090 when not given).</source>
        <translation></translation>
    </message>
    <message>
        <source>Tavolux is running already but does not answer. Try again once it has ended.</source>
        <translation></translation>
    </message>
    <message>
        <source>address</source>
        <translation></translation>
    </message>
    <message>
        <source>Go live to a streaming server (rtmp:// or srt://) at start-up; the stream key comes from TAVOLUX_STREAM_KEY or the saved key.</source>
        <translation></translation>
    </message>
    <message>
        <source>--broadcast takes an rtmp://, rtmps:// or srt:// address.</source>
        <translation></translation>
    </message>
    <message>
        <source>Offer the picture as a camera to video-call programs at start-up.</source>
        <translation></translation>
    </message>
    <message>
        <source>file</source>
        <translation></translation>
    </message>
    <message>
        <source>Write the sheets on the images named after it into one searchable PDF, without a window.</source>
        <translation></translation>
    </message>
    <message>
        <source>look</source>
        <translation></translation>
    </message>
    <message>
        <source>The look of scanned pages: colour, grey or document (the default).</source>
        <translation></translation>
    </message>
    <message>
        <source>--scan needs at least one image.</source>
        <translation></translation>
    </message>
    <message>
        <source>--scan-look goes with --scan.</source>
        <translation></translation>
    </message>
</context>
<context>
    <name>CompareView</name>
    <message>
        <source>Press Hold, pick a snapshot below or drop a picture here.</source>
        <translation></translation>
    </message>
    <message>
        <source>Live</source>
        <translation></translation>
    </message>
</context>
<context>
    <name>EffectToolWindow</name>
    <message>
        <source>Color Effect</source>
        <translation></translation>
    </message>
</context>
<context>
    <name>MainWindow</name>
    <message>
        <source>Width</source>
        <translation></translation>
    </message>
    <message>
        <source>Line Width</source>
        <translation></translation>
    </message>
    <message>
        <source>Line Color</source>
        <translation></translation>
    </message>
    <message>
        <source>Fill Color</source>
        <translation></translation>
    </message>
    <message>
        <source>Live</source>
        <translation></translation>
    </message>
    <message>
        <source>Film</source>
        <translation></translation>
    </message>
    <message>
        <source>Photograph</source>
        <translation></translation>
    </message>
    <message>
        <source>Drawing Board</source>
        <translation></translation>
    </message>
    <message>
        <source>Noting</source>
        <translation></translation>
    </message>
    <message>
        <source>Line</source>
        <translation></translation>
    </message>
    <message>
        <source>Rectangle</source>
        <translation></translation>
    </message>
    <message>
        <source>Freehand</source>
        <translation></translation>
    </message>
    <message>
        <source>Circle</source>
        <translation></translation>
    </message>
    <message>
        <source>Arrow</source>
        <translation></translation>
    </message>
    <message>
        <source>Triangle</source>
        <translation></translation>
    </message>
    <message>
        <source>Eraser</source>
        <translation></translation>
    </message>
    <message>
        <source>Text</source>
        <translation></translation>
    </message>
    <message>
        <source>Erase all</source>
        <translation></translation>
    </message>
    <message>
        <source>Clip image</source>
        <translation></translation>
    </message>
    <message>
        <source>Hand</source>
        <translation></translation>
    </message>
    <message>
        <source>Fill background</source>
        <translation></translation>
    </message>
    <message>
        <source>Assisting</source>
        <translation></translation>
    </message>
    <message>
        <source>Mask</source>
        <translation></translation>
    </message>
    <message>
        <source>Effect</source>
        <translation></translation>
    </message>
    <message>
        <source>Adjustment</source>
        <translation></translation>
    </message>
    <message>
        <source>Zoom out</source>
        <translation></translation>
    </message>
    <message>
        <source>Zoom in</source>
        <translation></translation>
    </message>
    <message>
        <source>Reset zoom</source>
        <translation></translation>
    </message>
    <message>
        <source>Auto focus</source>
        <translation></translation>
    </message>
    <message>
        <source>Brightness down</source>
        <translation></translation>
    </message>
    <message>
        <source>Brightness up</source>
        <translation></translation>
    </message>
    <message>
        <source>Rotate</source>
        <translation></translation>
    </message>
    <message>
        <source>Freeze</source>
        <translation></translation>
    </message>
    <message>
        <source>Recording</source>
        <translation></translation>
    </message>
    <message>
        <source>Record video</source>
        <translation></translation>
    </message>
    <message>
        <source>Take snapshot</source>
        <translation></translation>
    </message>
    <message>
        <source>Settings</source>
        <translation></translation>
    </message>
    <message>
        <source>Print</source>
        <translation></translation>
    </message>
    <message>
        <source>Error</source>
        <translation></translation>
    </message>
    <message>
        <source>Please select a folder first.</source>
        <translation></translation>
    </message>
    <message>
        <source>All supported media files (*.avi *.mov *.mp4)</source>
        <translation></translation>
    </message>
    <message>
        <source>The film &quot;%1&quot; cannot be played.</source>
        <translation></translation>
    </message>
    <message>
        <source>The folder &quot;%1&quot; does not exist any more.</source>
        <translation></translation>
    </message>
    <message>
        <source>Background Color</source>
        <translation></translation>
    </message>
    <message>
        <source>No printers found on this system.</source>
        <translation></translation>
    </message>
    <message>
        <source>Highlighter</source>
        <translation></translation>
    </message>
    <message>
        <source>Undo</source>
        <translation></translation>
    </message>
    <message>
        <source>Redo</source>
        <translation></translation>
    </message>
    <message>
        <source>Open film</source>
        <translation></translation>
    </message>
    <message>
        <source>Play</source>
        <translation></translation>
    </message>
    <message>
        <source>Pause</source>
        <translation></translation>
    </message>
    <message>
        <source>Stop</source>
        <translation></translation>
    </message>
    <message>
        <source>Step back</source>
        <translation></translation>
    </message>
    <message>
        <source>Step forward</source>
        <translation></translation>
    </message>
    <message>
        <source>Volume</source>
        <translation></translation>
    </message>
    <message>
        <source>Open folder</source>
        <translation></translation>
    </message>
    <message>
        <source>Previous photograph</source>
        <translation></translation>
    </message>
    <message>
        <source>Slide show</source>
        <translation></translation>
    </message>
    <message>
        <source>Next photograph</source>
        <translation></translation>
    </message>
    <message>
        <source>Thumbnails</source>
        <translation></translation>
    </message>
    <message>
        <source>Slide show interval</source>
        <translation></translation>
    </message>
    <message>
        <source>Presenting view</source>
        <translation></translation>
    </message>
    <message>
        <source>Leave the presenting view, close the tool window or cancel a shape</source>
        <translation></translation>
    </message>
    <message>
        <source>Pan a zoomed picture; previous and next photograph</source>
        <translation></translation>
    </message>
    <message>
        <source>Play and pause the film; start and stop the slide show</source>
        <translation></translation>
    </message>
    <message>
        <source>Show the keys</source>
        <translation></translation>
    </message>
    <message>
        <source>%1 (%2)</source>
        <translation></translation>
    </message>
    <message>
        <source>Keys</source>
        <translation></translation>
    </message>
    <message>
        <source>Share</source>
        <translation></translation>
    </message>
    <message>
        <source>The recording&apos;s folder was deleted during the recording.</source>
        <translation></translation>
    </message>
    <message>
        <source>The disk is full, so the recording has stopped.</source>
        <translation></translation>
    </message>
    <message>
        <source>The movie could not be written any further, so the recording has stopped.</source>
        <translation></translation>
    </message>
    <message>
        <source>The camera was lost, so the recording has stopped.</source>
        <translation></translation>
    </message>
    <message>
        <source>The movie could not be saved.</source>
        <translation></translation>
    </message>
    <message>
        <source>The movie was saved to %1.</source>
        <translation></translation>
    </message>
    <message>
        <source>The snapshot could not be saved to %1.</source>
        <translation></translation>
    </message>
    <message>
        <source>The camera is not connected, so there is nothing to record.</source>
        <translation></translation>
    </message>
    <message>
        <source>The camera is not connected, so there is no picture to save.</source>
        <translation></translation>
    </message>
    <message>
        <source>The camera cannot stream at %1 x %2. It streams at %3 x %4 instead.</source>
        <translation></translation>
    </message>
    <message>
        <source>The camera is not connected.</source>
        <translation></translation>
    </message>
    <message>
        <source>Compare</source>
        <translation></translation>
    </message>
    <message>
        <source>Hold</source>
        <translation></translation>
    </message>
    <message>
        <source>The live picture has nothing to hold yet.</source>
        <translation></translation>
    </message>
    <message>
        <source>The picture &quot;%1&quot; cannot be shown.</source>
        <translation></translation>
    </message>
    <message>
        <source>The camera is not connected, so there is nothing to hold.</source>
        <translation></translation>
    </message>
    <message>
        <source>The picture is being shared; its viewers will lose it.</source>
        <translation></translation>
    </message>
    <message>
        <source>A recording is running; it will be stopped and kept.</source>
        <translation></translation>
    </message>
    <message>
        <source>The drawing on the photograph has not been saved.</source>
        <translation></translation>
    </message>
    <message>
        <source>The drawing on the drawing board has not been saved.</source>
        <translation></translation>
    </message>
    <message>
        <source>Close</source>
        <translation></translation>
    </message>
    <message>
        <source>Close Tavolux?</source>
        <translation></translation>
    </message>
    <message>
        <source>Virtual camera</source>
        <translation></translation>
    </message>
    <message>
        <source>Recording without sound, as chosen in the settings.</source>
        <translation></translation>
    </message>
    <message>
        <source>Recording without sound: no microphone was found.</source>
        <translation></translation>
    </message>
    <message>
        <source>Recording without sound: the microphone did not start.</source>
        <translation></translation>
    </message>
    <message>
        <source>Nothing was recorded: the recording was stopped before its first picture.</source>
        <translation></translation>
    </message>
    <message>
        <source>shared · %1</source>
        <translation></translation>
    </message>
    <message>
        <source>Hold or click again for colours and widths</source>
        <translation></translation>
    </message>
    <message>
        <source>Hold or click again for widths</source>
        <translation></translation>
    </message>
    <message>
        <source>Hold or click again for the font, colour and size</source>
        <translation></translation>
    </message>
    <message>
        <source>Drawing tools: hold or click again for colours and widths</source>
        <translation></translation>
    </message>
    <message>
        <source>Check its cable, and that no other program is using the camera.</source>
        <translation></translation>
    </message>
    <message>
        <source>The folder &quot;%1&quot; holds no photographs.</source>
        <translation></translation>
    </message>
    <message>
        <source>The virtual camera stopped: %1</source>
        <translation></translation>
    </message>
    <message>
        <source>Broadcast</source>
        <translation></translation>
    </message>
    <message>
        <source>Enter the streaming server&apos;s address in the settings first.</source>
        <translation></translation>
    </message>
    <message>
        <source>Broadcast: %1</source>
        <translation></translation>
    </message>
    <message>
        <source>Scan pages</source>
        <translation></translation>
    </message>
    <message>
        <source>Take the page while scanning</source>
        <translation></translation>
    </message>
    <message>
        <source>There is no picture to scan yet.</source>
        <translation></translation>
    </message>
    <message>
        <source>No sheet was found: the whole picture is taken.</source>
        <translation></translation>
    </message>
    <message>
        <source>The page could not be kept in %1, so it was not added.</source>
        <translation></translation>
    </message>
    <message>
        <source>Page %1 taken.</source>
        <translation></translation>
    </message>
    <message>
        <source>There are no pages to save yet.</source>
        <translation></translation>
    </message>
    <message>
        <source>Save PDF</source>
        <translation></translation>
    </message>
    <message>
        <source>PDF documents (*.pdf)</source>
        <translation></translation>
    </message>
    <message>
        <source>The PDF cannot be written into the folder %1.</source>
        <translation></translation>
    </message>
    <message>
        <source>The PDF could not be written to %1.</source>
        <translation></translation>
    </message>
    <message>
        <source>%1 pages saved as %2.</source>
        <translation></translation>
    </message>
    <message>
        <source>Question</source>
        <translation></translation>
    </message>
    <message>
        <source>The pages of a scan that was not saved are still there. Take them up again?</source>
        <translation></translation>
    </message>
    <message>
        <source>Restore</source>
        <translation></translation>
    </message>
    <message>
        <source>Discard</source>
        <translation></translation>
    </message>
    <message>
        <source>The pages of the last scan could not be read from %1.</source>
        <translation></translation>
    </message>
    <message>
        <source>The %1 pages of the last scan are back.</source>
        <translation></translation>
    </message>
    <message>
        <source>The microphone stopped: the recording goes on without sound.</source>
        <translation></translation>
    </message>
</context>
<context>
    <name>MaskToolWindow</name>
    <message>
        <source>Effect</source>
        <translation></translation>
    </message>
</context>
<context>
    <name>OSDProcessor</name>
    <message>
        <source>waiting for the camera…</source>
        <translation></translation>
    </message>
</context>
<context>
    <name>PhotographSource</name>
    <message>
        <source>The photograph &quot;%1&quot; cannot be read: the file is damaged or holds no picture.</source>
        <translation></translation>
    </message>
    <message>
        <source>The photograph &quot;%1&quot; is damaged: part of the picture is missing.</source>
        <translation></translation>
    </message>
    <message>
        <source>The photograph &quot;%1&quot; is too large to be shown.</source>
        <translation></translation>
    </message>
    <message>
        <source>The photograph &quot;%1&quot; is no longer there, so it cannot be shown again.</source>
        <translation></translation>
    </message>
</context>
<context>
    <name>QObject</name>
    <message>
        <source>Line</source>
        <translation></translation>
    </message>
    <message>
        <source>Rectangle</source>
        <translation></translation>
    </message>
    <message>
        <source>Freehand</source>
        <translation></translation>
    </message>
    <message>
        <source>Circle</source>
        <translation></translation>
    </message>
    <message>
        <source>Arrow</source>
        <translation></translation>
    </message>
    <message>
        <source>Triangle</source>
        <translation></translation>
    </message>
    <message>
        <source>Eraser</source>
        <translation></translation>
    </message>
    <message>
        <source>Highlighter</source>
        <translation></translation>
    </message>
</context>
<context>
    <name>ScanCommand</name>
    <message>
        <source>&quot;%1&quot; is no look: colour, grey or document.</source>
        <translation></translation>
    </message>
    <message>
        <source>&quot;%1&quot; cannot be read as a picture: %2</source>
        <translation></translation>
    </message>
    <message>
        <source>&quot;%1&quot; does not exist.</source>
        <translation></translation>
    </message>
    <message>
        <source>sheet found</source>
        <translation></translation>
    </message>
    <message>
        <source>no sheet found, the whole picture is taken</source>
        <translation></translation>
    </message>
    <message>
        <source>page %1 (%2): %3, %4, %5 words</source>
        <translation></translation>
    </message>
</context>
<context>
    <name>ScanPdfWriter</name>
    <message>
        <source>there are no pages</source>
        <translation></translation>
    </message>
    <message>
        <source>text recognition for &quot;%1&quot; is not installed</source>
        <translation></translation>
    </message>
    <message>
        <source>no folder for the page pictures</source>
        <translation></translation>
    </message>
    <message>
        <source>the PDF cannot be started</source>
        <translation></translation>
    </message>
    <message>
        <source>page %1 cannot be read</source>
        <translation></translation>
    </message>
    <message>
        <source>page %1 cannot be written</source>
        <translation></translation>
    </message>
    <message>
        <source>the PDF cannot be finished</source>
        <translation></translation>
    </message>
    <message>
        <source>&quot;%1&quot; cannot be written</source>
        <translation></translation>
    </message>
</context>
<context>
    <name>ScanToolWindow</name>
    <message>
        <source>Colour</source>
        <translation></translation>
    </message>
    <message>
        <source>Greys</source>
        <translation></translation>
    </message>
    <message>
        <source>Document</source>
        <translation></translation>
    </message>
    <message>
        <source>Scan</source>
        <translation></translation>
    </message>
    <message>
        <source>Look</source>
        <translation></translation>
    </message>
    <message>
        <source>With the drawing and masks</source>
        <translation></translation>
    </message>
    <message>
        <source>Take page</source>
        <translation></translation>
    </message>
    <message>
        <source>Retake last</source>
        <translation></translation>
    </message>
    <message>
        <source>Delete page</source>
        <translation></translation>
    </message>
    <message>
        <source>Copy text</source>
        <translation></translation>
    </message>
    <message>
        <source>Save PDF</source>
        <translation></translation>
    </message>
    <message>
        <source>Save PDF as…</source>
        <translation></translation>
    </message>
    <message>
        <source>Saving the PDF…</source>
        <translation></translation>
    </message>
    <message>
        <source>Click the picture or press Enter to take a page.</source>
        <translation></translation>
    </message>
    <message>
        <source>Pages: %1</source>
        <translation></translation>
    </message>
    <message>
        <source>%1, still being read: %2</source>
        <translation></translation>
    </message>
    <message>
        <source>No pages yet.</source>
        <translation></translation>
    </message>
    <message>
        <source>The text of this page is being read.</source>
        <translation></translation>
    </message>
    <message>
        <source>Error</source>
        <translation></translation>
    </message>
    <message>
        <source>Page %1 could not be deleted from the disk.</source>
        <translation></translation>
    </message>
    <message>
        <source>Page %1 is still being read; its text comes in a moment.</source>
        <translation></translation>
    </message>
    <message>
        <source>No text was found on page %1.</source>
        <translation></translation>
    </message>
    <message>
        <source>The text of page %1 is on the clipboard.</source>
        <translation></translation>
    </message>
</context>
<context>
    <name>SettingsToolWindow</name>
    <message>
        <source>Setting</source>
        <translation></translation>
    </message>
    <message>
        <source>Flicker</source>
        <translation></translation>
    </message>
    <message>
        <source>Resolution</source>
        <translation></translation>
    </message>
    <message>
        <source>Capture</source>
        <translation></translation>
    </message>
    <message>
        <source>Single</source>
        <translation></translation>
    </message>
    <message>
        <source>Continuous</source>
        <translation></translation>
    </message>
    <message>
        <source>Time</source>
        <translation></translation>
    </message>
    <message>
        <source>sec</source>
        <translation></translation>
    </message>
    <message>
        <source>min</source>
        <translation></translation>
    </message>
    <message>
        <source>hr</source>
        <translation></translation>
    </message>
    <message>
        <source>Browse</source>
        <translation></translation>
    </message>
    <message>
        <source>Save as</source>
        <translation></translation>
    </message>
    <message>
        <source>RecordingSave</source>
        <translation></translation>
    </message>
    <message>
        <source>Recording</source>
        <translation></translation>
    </message>
    <message>
        <source>OK</source>
        <translation></translation>
    </message>
    <message>
        <source>Cancel</source>
        <translation></translation>
    </message>
    <message>
        <source>Using a recording resolution of %1x%2 may cause low framerate when the PC isn&apos;t powerful. Continue?</source>
        <translation></translation>
    </message>
    <message>
        <source>Question</source>
        <translation></translation>
    </message>
    <message>
        <source>Share quality</source>
        <translation></translation>
    </message>
    <message>
        <source>Share rate</source>
        <translation></translation>
    </message>
    <message>
        <source>%1 per second</source>
        <translation></translation>
    </message>
    <message>
        <source>Microphone</source>
        <translation></translation>
    </message>
    <message>
        <source>Webcam</source>
        <translation></translation>
    </message>
    <message>
        <source>Off</source>
        <translation></translation>
    </message>
    <message>
        <source>On</source>
        <translation></translation>
    </message>
    <message>
        <source>Camera</source>
        <translation></translation>
    </message>
    <message>
        <source>Default input</source>
        <translation></translation>
    </message>
    <message>
        <source>%1 (not connected)</source>
        <translation></translation>
    </message>
    <message>
        <source>No sound</source>
        <translation></translation>
    </message>
    <message>
        <source>Broadcast</source>
        <translation></translation>
    </message>
    <message>
        <source>Server</source>
        <translation></translation>
    </message>
    <message>
        <source>Stream key</source>
        <translation></translation>
    </message>
    <message>
        <source>none</source>
        <translation></translation>
    </message>
    <message>
        <source>saved, type to replace</source>
        <translation></translation>
    </message>
    <message>
        <source>Bitrate</source>
        <translation></translation>
    </message>
    <message>
        <source>%1 Mbit/s</source>
        <translation></translation>
    </message>
    <message>
        <source>The stream key could not be saved.</source>
        <translation></translation>
    </message>
    <message>
        <source>The streaming server&apos;s address could not be saved.</source>
        <translation></translation>
    </message>
</context>
<context>
    <name>ShareServer</name>
    <message>
        <source>The system&apos;s random source cannot be read.</source>
        <translation></translation>
    </message>
    <message>
        <source>Port %1 is in use: %2</source>
        <translation></translation>
    </message>
    <message>
        <source>Ports %1 to %2 are all in use.</source>
        <translation></translation>
    </message>
</context>
<context>
    <name>ShareToolWindow</name>
    <message>
        <source>Share</source>
        <translation></translation>
    </message>
    <message>
        <source>Share the picture</source>
        <translation></translation>
    </message>
    <message>
        <source>Error</source>
        <translation></translation>
    </message>
    <message>
        <source>Sharing could not start.</source>
        <translation></translation>
    </message>
    <message>
        <source>Not sharing.</source>
        <translation></translation>
    </message>
    <message>
        <source>This computer has no network address that others can reach.</source>
        <translation></translation>
    </message>
    <message>
        <source>Open one of these addresses in a browser on the local network:</source>
        <translation></translation>
    </message>
    <message>
        <source>Viewers: %1</source>
        <translation></translation>
    </message>
    <message>
        <source>Show “shared” on the picture while presenting</source>
        <translation></translation>
    </message>
</context>
<context>
    <name>SnapshotStrip</name>
    <message>
        <source>No snapshots yet.</source>
        <translation></translation>
    </message>
    <message>
        <source>The snapshot folder cannot be read.</source>
        <translation></translation>
    </message>
</context>
<context>
    <name>TextToolWindow</name>
    <message>
        <source>Text</source>
        <translation></translation>
    </message>
    <message>
        <source>Color</source>
        <translation></translation>
    </message>
</context>
<context>
    <name>VirtualCamera</name>
    <message>
        <source>No PipeWire runs in this session and no v4l2loopback device exists. Install the package v4l2loopback-dkms and run: sudo modprobe v4l2loopback exclusive_caps=1 card_label=Tavolux</source>
        <translation></translation>
    </message>
    <message>
        <source>the PipeWire camera &quot;%1&quot;</source>
        <translation></translation>
    </message>
    <message>
        <source>The loopback device %1 went away.</source>
        <translation></translation>
    </message>
</context>
</TS>
