<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="zh_TW">
<context>
    <name>AboutToolWindow</name>
    <message>
        <source>QUILLON_About</source>
        <translation>關於 Tavolux</translation>
    </message>
    <message>
        <source>About</source>
        <translation>關於</translation>
    </message>
    <message>
        <source>Version</source>
        <translation>版本</translation>
    </message>
    <message>
        <source>Copyright (C) Halvex Inc.</source>
        <translation>Copyright (C) Halvex Inc.</translation>
    </message>
    <message>
        <source>OK</source>
        <translation>確定</translation>
    </message>
</context>
<context>
    <name>Broadcast</name>
    <message>
        <source>The server cannot be reached.</source>
        <translation>無法連線到伺服器。</translation>
    </message>
    <message>
        <source>The server refused the stream.</source>
        <translation>伺服器拒絕了串流。</translation>
    </message>
    <message>
        <source>The server rejected the stream key.</source>
        <translation>伺服器拒絕了串流金鑰。</translation>
    </message>
    <message>
        <source>The connection dropped.</source>
        <translation>連線中斷了。</translation>
    </message>
    <message>
        <source>The stream cannot be encoded.</source>
        <translation>無法編碼串流。</translation>
    </message>
    <message>
        <source>The address is not an rtmp:// or srt:// address.</source>
        <translation>此位址不是 rtmp:// 或 srt:// 位址。</translation>
    </message>
    <message>
        <source>Off</source>
        <translation>關閉</translation>
    </message>
    <message>
        <source>Connecting…</source>
        <translation>連線中…</translation>
    </message>
    <message>
        <source>Live</source>
        <translation>直播中</translation>
    </message>
    <message>
        <source>Reconnecting…</source>
        <translation>重新連線中…</translation>
    </message>
    <message>
        <source>Not live.</source>
        <translation>未在直播。</translation>
    </message>
    <message>
        <source>The microphone stopped; the stream goes on without sound.</source>
        <translation>麥克風已停止；串流將在無聲音的情況下繼續。</translation>
    </message>
</context>
<context>
    <name>CommandLine</name>
    <message>
        <source>Show diagnostic messages.</source>
        <translation>顯示診斷訊息。</translation>
    </message>
    <message>
        <source>Viewer and presentation program for USB document cameras</source>
        <translation>USB 實物投影機的檢視與簡報程式</translation>
    </message>
    <message>
        <source>path</source>
        <translation>路徑</translation>
    </message>
    <message>
        <source>A film to play, or a photograph or folder of photographs to show.</source>
        <translation>要播放的影片，或要顯示的相片或相片資料夾。</translation>
    </message>
    <message>
        <source>[path]</source>
        <translation>[路徑]</translation>
    </message>
    <message>
        <source>Only one film, photograph or folder can be opened.</source>
        <translation>只能開啟一部影片、一張相片或一個資料夾。</translation>
    </message>
    <message>
        <source>&quot;%1&quot; cannot be opened as a film, a photograph or a folder of photographs.</source>
        <translation>「%1」無法作為影片、相片或相片資料夾開啟。</translation>
    </message>
    <message>
        <source>&quot;%1&quot; does not exist.</source>
        <translation>「%1」不存在。</translation>
    </message>
    <message>
        <source>Starting with the live camera.</source>
        <translation>以攝影機即時畫面啟動。</translation>
    </message>
    <message>
        <source>Share the picture to browsers on the network at start-up.</source>
        <translation>啟動時將畫面分享給網路上的瀏覽器。</translation>
    </message>
    <message>
        <source>port</source>
        <translation>連接埠</translation>
    </message>
    <message>
        <source>The first port to share on (8090 when not given).</source>
        <translation>用於分享的第一個連接埠 (未指定時為 8090)。</translation>
    </message>
    <message>
        <source>Tavolux is running already but does not answer. Try again once it has ended.</source>
        <translation>Tavolux 已在執行但沒有回應。請在它結束後再試一次。</translation>
    </message>
    <message>
        <source>address</source>
        <translation>位址</translation>
    </message>
    <message>
        <source>Go live to a streaming server (rtmp:// or srt://) at start-up; the stream key comes from TAVOLUX_STREAM_KEY or the saved key.</source>
        <translation>啟動時直播到串流伺服器（rtmp:// 或 srt://）；串流金鑰取自 TAVOLUX_STREAM_KEY 或已儲存的金鑰。</translation>
    </message>
    <message>
        <source>--broadcast takes an rtmp://, rtmps:// or srt:// address.</source>
        <translation>--broadcast 需要 rtmp://、rtmps:// 或 srt:// 位址。</translation>
    </message>
    <message>
        <source>Offer the picture as a camera to video-call programs at start-up.</source>
        <translation>啟動時將畫面作為攝影機提供給視訊通話程式。</translation>
    </message>
    <message>
        <source>file</source>
        <translation>檔案</translation>
    </message>
    <message>
        <source>Write the sheets on the images named after it into one searchable PDF, without a window.</source>
        <translation>不開視窗，將其後所列圖片上的紙張寫入一個可搜尋的 PDF。</translation>
    </message>
    <message>
        <source>look</source>
        <translation>外觀</translation>
    </message>
    <message>
        <source>The look of scanned pages: colour, grey or document (the default).</source>
        <translation>掃描頁面的外觀：colour（彩色）、grey（灰階）或 document（文件，預設）。</translation>
    </message>
    <message>
        <source>--scan needs at least one image.</source>
        <translation>--scan 至少需要一張圖片。</translation>
    </message>
    <message>
        <source>--scan-look goes with --scan.</source>
        <translation>--scan-look 須與 --scan 一起使用。</translation>
    </message>
</context>
<context>
    <name>CompareView</name>
    <message>
        <source>Press Hold, pick a snapshot below or drop a picture here.</source>
        <translation>按「保留」、從下方選擇快照，或將圖片拖放到這裡。</translation>
    </message>
    <message>
        <source>Live</source>
        <translation>即時影像</translation>
    </message>
</context>
<context>
    <name>EffectToolWindow</name>
    <message>
        <source>Color Effect</source>
        <translation>色彩特效</translation>
    </message>
</context>
<context>
    <name>MainWindow</name>
    <message>
        <source>Width</source>
        <translation>粗細</translation>
    </message>
    <message>
        <source>Line Width</source>
        <translation>線條粗細</translation>
    </message>
    <message>
        <source>Line Color</source>
        <translation>線條顏色</translation>
    </message>
    <message>
        <source>Fill Color</source>
        <translation>填滿顏色</translation>
    </message>
    <message>
        <source>Live</source>
        <translation>即時影像</translation>
    </message>
    <message>
        <source>Film</source>
        <translation>影片</translation>
    </message>
    <message>
        <source>Photograph</source>
        <translation>相片</translation>
    </message>
    <message>
        <source>Drawing Board</source>
        <translation>白板</translation>
    </message>
    <message>
        <source>Noting</source>
        <translation>註記</translation>
    </message>
    <message>
        <source>Line</source>
        <translation>直線</translation>
    </message>
    <message>
        <source>Rectangle</source>
        <translation>矩形</translation>
    </message>
    <message>
        <source>Freehand</source>
        <translation>手繪</translation>
    </message>
    <message>
        <source>Circle</source>
        <translation>圓形</translation>
    </message>
    <message>
        <source>Arrow</source>
        <translation>箭頭</translation>
    </message>
    <message>
        <source>Triangle</source>
        <translation>三角形</translation>
    </message>
    <message>
        <source>Eraser</source>
        <translation>橡皮擦</translation>
    </message>
    <message>
        <source>Text</source>
        <translation>文字</translation>
    </message>
    <message>
        <source>Erase all</source>
        <translation>全部清除</translation>
    </message>
    <message>
        <source>Clip image</source>
        <translation>擷取區域</translation>
    </message>
    <message>
        <source>Hand</source>
        <translation>移動</translation>
    </message>
    <message>
        <source>Fill background</source>
        <translation>填滿背景</translation>
    </message>
    <message>
        <source>Assisting</source>
        <translation>遮罩/特效</translation>
    </message>
    <message>
        <source>Mask</source>
        <translation>遮罩</translation>
    </message>
    <message>
        <source>Effect</source>
        <translation>特效</translation>
    </message>
    <message>
        <source>Adjustment</source>
        <translation>調整</translation>
    </message>
    <message>
        <source>Zoom out</source>
        <translation>縮小</translation>
    </message>
    <message>
        <source>Zoom in</source>
        <translation>放大</translation>
    </message>
    <message>
        <source>Reset zoom</source>
        <translation>重設縮放</translation>
    </message>
    <message>
        <source>Auto focus</source>
        <translation>自動對焦</translation>
    </message>
    <message>
        <source>Brightness down</source>
        <translation>降低亮度</translation>
    </message>
    <message>
        <source>Brightness up</source>
        <translation>提高亮度</translation>
    </message>
    <message>
        <source>Rotate</source>
        <translation>旋轉</translation>
    </message>
    <message>
        <source>Freeze</source>
        <translation>凍結畫面</translation>
    </message>
    <message>
        <source>Recording</source>
        <translation>錄影/拍照</translation>
    </message>
    <message>
        <source>Record video</source>
        <translation>錄影</translation>
    </message>
    <message>
        <source>Take snapshot</source>
        <translation>拍照</translation>
    </message>
    <message>
        <source>Settings</source>
        <translation>設定</translation>
    </message>
    <message>
        <source>Print</source>
        <translation>列印</translation>
    </message>
    <message>
        <source>Error</source>
        <translation>錯誤</translation>
    </message>
    <message>
        <source>Please select a folder first.</source>
        <translation>請先選擇資料夾。</translation>
    </message>
    <message>
        <source>All supported media files (*.avi *.mov *.mp4)</source>
        <translation>所有支援的媒體檔案 (*.avi *.mov *.mp4)</translation>
    </message>
    <message>
        <source>The film &quot;%1&quot; cannot be played.</source>
        <translation>無法播放影片「%1」。</translation>
    </message>
    <message>
        <source>The folder &quot;%1&quot; does not exist any more.</source>
        <translation>資料夾「%1」已不存在。</translation>
    </message>
    <message>
        <source>Background Color</source>
        <translation>背景顏色</translation>
    </message>
    <message>
        <source>No printers found on this system.</source>
        <translation>此系統上找不到印表機。</translation>
    </message>
    <message>
        <source>Highlighter</source>
        <translation>螢光筆</translation>
    </message>
    <message>
        <source>Undo</source>
        <translation>復原</translation>
    </message>
    <message>
        <source>Redo</source>
        <translation>重做</translation>
    </message>
    <message>
        <source>Open film</source>
        <translation>開啟影片</translation>
    </message>
    <message>
        <source>Play</source>
        <translation>播放</translation>
    </message>
    <message>
        <source>Pause</source>
        <translation>暫停</translation>
    </message>
    <message>
        <source>Stop</source>
        <translation>停止</translation>
    </message>
    <message>
        <source>Step back</source>
        <translation>倒退</translation>
    </message>
    <message>
        <source>Step forward</source>
        <translation>前進</translation>
    </message>
    <message>
        <source>Volume</source>
        <translation>音量</translation>
    </message>
    <message>
        <source>Open folder</source>
        <translation>開啟資料夾</translation>
    </message>
    <message>
        <source>Previous photograph</source>
        <translation>上一張相片</translation>
    </message>
    <message>
        <source>Slide show</source>
        <translation>幻燈片</translation>
    </message>
    <message>
        <source>Next photograph</source>
        <translation>下一張相片</translation>
    </message>
    <message>
        <source>Thumbnails</source>
        <translation>縮圖</translation>
    </message>
    <message>
        <source>Slide show interval</source>
        <translation>幻燈片間隔</translation>
    </message>
    <message>
        <source>Presenting view</source>
        <translation>簡報檢視</translation>
    </message>
    <message>
        <source>Leave the presenting view, close the tool window or cancel a shape</source>
        <translation>離開簡報檢視、關閉工具視窗或取消圖形</translation>
    </message>
    <message>
        <source>Pan a zoomed picture; previous and next photograph</source>
        <translation>移動放大的畫面；上一張與下一張相片</translation>
    </message>
    <message>
        <source>Play and pause the film; start and stop the slide show</source>
        <translation>播放與暫停影片；開始與停止幻燈片</translation>
    </message>
    <message>
        <source>Show the keys</source>
        <translation>顯示按鍵</translation>
    </message>
    <message>
        <source>%1 (%2)</source>
        <translation>%1 (%2)</translation>
    </message>
    <message>
        <source>Keys</source>
        <translation>按鍵</translation>
    </message>
    <message>
        <source>Share</source>
        <translation>分享</translation>
    </message>
    <message>
        <source>The recording&apos;s folder was deleted during the recording.</source>
        <translation>錄影期間錄影資料夾已被刪除。</translation>
    </message>
    <message>
        <source>The disk is full, so the recording has stopped.</source>
        <translation>磁碟已滿，錄影已停止。</translation>
    </message>
    <message>
        <source>The movie could not be written any further, so the recording has stopped.</source>
        <translation>無法繼續寫入影片，錄影已停止。</translation>
    </message>
    <message>
        <source>The camera was lost, so the recording has stopped.</source>
        <translation>與攝影機的連線中斷，錄影已停止。</translation>
    </message>
    <message>
        <source>The movie could not be saved.</source>
        <translation>無法儲存影片。</translation>
    </message>
    <message>
        <source>The movie was saved to %1.</source>
        <translation>影片已儲存至 %1。</translation>
    </message>
    <message>
        <source>The snapshot could not be saved to %1.</source>
        <translation>無法將快照儲存至 %1。</translation>
    </message>
    <message>
        <source>The camera is not connected, so there is nothing to record.</source>
        <translation>攝影機未連接，因此沒有可錄影的內容。</translation>
    </message>
    <message>
        <source>The camera is not connected, so there is no picture to save.</source>
        <translation>攝影機未連接，因此沒有可儲存的畫面。</translation>
    </message>
    <message>
        <source>The camera cannot stream at %1 x %2. It streams at %3 x %4 instead.</source>
        <translation>攝影機無法以 %1 x %2 傳送影像，改以 %3 x %4 傳送。</translation>
    </message>
    <message>
        <source>The camera is not connected.</source>
        <translation>攝影機未連接。</translation>
    </message>
    <message>
        <source>Compare</source>
        <translation>比較</translation>
    </message>
    <message>
        <source>Hold</source>
        <translation>保留</translation>
    </message>
    <message>
        <source>The live picture has nothing to hold yet.</source>
        <translation>即時畫面尚無可保留的內容。</translation>
    </message>
    <message>
        <source>The picture &quot;%1&quot; cannot be shown.</source>
        <translation>無法顯示圖片「%1」。</translation>
    </message>
    <message>
        <source>The camera is not connected, so there is nothing to hold.</source>
        <translation>攝影機未連接，因此沒有可保留的內容。</translation>
    </message>
    <message>
        <source>The picture is being shared; its viewers will lose it.</source>
        <translation>畫面正在分享中；觀看者將看不到畫面。</translation>
    </message>
    <message>
        <source>A recording is running; it will be stopped and kept.</source>
        <translation>正在錄影；錄影將停止並保留。</translation>
    </message>
    <message>
        <source>The drawing on the photograph has not been saved.</source>
        <translation>相片上的繪圖尚未儲存。</translation>
    </message>
    <message>
        <source>The drawing on the drawing board has not been saved.</source>
        <translation>白板上的繪圖尚未儲存。</translation>
    </message>
    <message>
        <source>Close</source>
        <translation>關閉</translation>
    </message>
    <message>
        <source>Close Tavolux?</source>
        <translation>要關閉 Tavolux 嗎?</translation>
    </message>
    <message>
        <source>Virtual camera</source>
        <translation>虛擬攝影機</translation>
    </message>
    <message>
        <source>Recording without sound, as chosen in the settings.</source>
        <translation>依設定，錄影不含聲音。</translation>
    </message>
    <message>
        <source>Recording without sound: no microphone was found.</source>
        <translation>錄影不含聲音：找不到麥克風。</translation>
    </message>
    <message>
        <source>Recording without sound: the microphone did not start.</source>
        <translation>錄影不含聲音：麥克風無法啟動。</translation>
    </message>
    <message>
        <source>Nothing was recorded: the recording was stopped before its first picture.</source>
        <translation>未錄到任何內容：錄影在第一個畫面之前就已停止。</translation>
    </message>
    <message>
        <source>shared · %1</source>
        <translation>共用中 · %1</translation>
    </message>
    <message>
        <source>Hold or click again for colours and widths</source>
        <translation>長按或再按一次可選擇顏色與粗細</translation>
    </message>
    <message>
        <source>Hold or click again for widths</source>
        <translation>長按或再按一次可選擇粗細</translation>
    </message>
    <message>
        <source>Hold or click again for the font, colour and size</source>
        <translation>長按或再按一次可選擇字型、顏色與大小</translation>
    </message>
    <message>
        <source>Drawing tools: hold or click again for colours and widths</source>
        <translation>繪圖工具：長按或再按一次可選擇顏色與粗細</translation>
    </message>
    <message>
        <source>Check its cable, and that no other program is using the camera.</source>
        <translation>請檢查傳輸線，並確認沒有其他程式正在使用攝影機。</translation>
    </message>
    <message>
        <source>The folder &quot;%1&quot; holds no photographs.</source>
        <translation>資料夾「%1」中沒有相片。</translation>
    </message>
    <message>
        <source>The virtual camera stopped: %1</source>
        <translation>虛擬攝影機已停止：%1</translation>
    </message>
    <message>
        <source>Broadcast</source>
        <translation>直播</translation>
    </message>
    <message>
        <source>Enter the streaming server&apos;s address in the settings first.</source>
        <translation>請先在設定中輸入直播伺服器的位址。</translation>
    </message>
    <message>
        <source>Broadcast: %1</source>
        <translation>直播：%1</translation>
    </message>
    <message>
        <source>Scan pages</source>
        <translation>掃描頁面</translation>
    </message>
    <message>
        <source>Take the page while scanning</source>
        <translation>掃描時擷取頁面</translation>
    </message>
    <message>
        <source>There is no picture to scan yet.</source>
        <translation>目前還沒有可掃描的畫面。</translation>
    </message>
    <message>
        <source>No sheet was found: the whole picture is taken.</source>
        <translation>找不到紙張：擷取整個畫面。</translation>
    </message>
    <message>
        <source>The page could not be kept in %1, so it was not added.</source>
        <translation>無法將頁面保存在 %1，因此未加入。</translation>
    </message>
    <message>
        <source>Page %1 taken.</source>
        <translation>已擷取第 %1 頁。</translation>
    </message>
    <message>
        <source>There are no pages to save yet.</source>
        <translation>目前還沒有可儲存的頁面。</translation>
    </message>
    <message>
        <source>Save PDF</source>
        <translation>儲存 PDF</translation>
    </message>
    <message>
        <source>PDF documents (*.pdf)</source>
        <translation>PDF 文件 (*.pdf)</translation>
    </message>
    <message>
        <source>The PDF cannot be written into the folder %1.</source>
        <translation>無法將 PDF 寫入資料夾 %1。</translation>
    </message>
    <message>
        <source>The PDF could not be written to %1.</source>
        <translation>無法將 PDF 寫入 %1。</translation>
    </message>
    <message>
        <source>%1 pages saved as %2.</source>
        <translation>已將 %1 頁儲存為 %2。</translation>
    </message>
    <message>
        <source>Question</source>
        <translation>確認</translation>
    </message>
    <message>
        <source>The pages of a scan that was not saved are still there. Take them up again?</source>
        <translation>尚有一份未儲存掃描的頁面。要復原嗎？</translation>
    </message>
    <message>
        <source>Restore</source>
        <translation>復原</translation>
    </message>
    <message>
        <source>Discard</source>
        <translation>捨棄</translation>
    </message>
    <message>
        <source>The pages of the last scan could not be read from %1.</source>
        <translation>無法從 %1 讀取上次掃描的頁面。</translation>
    </message>
    <message>
        <source>The %1 pages of the last scan are back.</source>
        <translation>上次掃描的 %1 頁已復原。</translation>
    </message>
    <message>
        <source>The microphone stopped: the recording goes on without sound.</source>
        <translation>麥克風已停止：錄影將繼續進行，但不含聲音。</translation>
    </message>
</context>
<context>
    <name>MaskToolWindow</name>
    <message>
        <source>Effect</source>
        <translation>遮罩</translation>
    </message>
</context>
<context>
    <name>OSDProcessor</name>
    <message>
        <source>waiting for the camera…</source>
        <translation>正在等待攝影機…</translation>
    </message>
</context>
<context>
    <name>PhotographSource</name>
    <message>
        <source>The photograph &quot;%1&quot; cannot be read: the file is damaged or holds no picture.</source>
        <translation>無法讀取相片「%1」：檔案已損毀或不含圖片。</translation>
    </message>
    <message>
        <source>The photograph &quot;%1&quot; is damaged: part of the picture is missing.</source>
        <translation>相片「%1」已損毀：圖片有一部分遺失。</translation>
    </message>
    <message>
        <source>The photograph &quot;%1&quot; is too large to be shown.</source>
        <translation>相片「%1」太大，無法顯示。</translation>
    </message>
    <message>
        <source>The photograph &quot;%1&quot; is no longer there, so it cannot be shown again.</source>
        <translation>相片「%1」已不存在，無法再次顯示。</translation>
    </message>
</context>
<context>
    <name>QObject</name>
    <message>
        <source>Line</source>
        <translation>直線</translation>
    </message>
    <message>
        <source>Rectangle</source>
        <translation>矩形</translation>
    </message>
    <message>
        <source>Freehand</source>
        <translation>手繪</translation>
    </message>
    <message>
        <source>Circle</source>
        <translation>圓形</translation>
    </message>
    <message>
        <source>Arrow</source>
        <translation>箭頭</translation>
    </message>
    <message>
        <source>Triangle</source>
        <translation>三角形</translation>
    </message>
    <message>
        <source>Eraser</source>
        <translation>橡皮擦</translation>
    </message>
    <message>
        <source>Highlighter</source>
        <translation>螢光筆</translation>
    </message>
</context>
<context>
    <name>ScanCommand</name>
    <message>
        <source>&quot;%1&quot; is no look: colour, grey or document.</source>
        <translation>「%1」不是外觀：請用 colour、grey 或 document。</translation>
    </message>
    <message>
        <source>&quot;%1&quot; cannot be read as a picture: %2</source>
        <translation>無法將「%1」讀取為圖片：%2</translation>
    </message>
    <message>
        <source>&quot;%1&quot; does not exist.</source>
        <translation>「%1」不存在。</translation>
    </message>
    <message>
        <source>sheet found</source>
        <translation>已找到紙張</translation>
    </message>
    <message>
        <source>no sheet found, the whole picture is taken</source>
        <translation>未找到紙張，採用整張圖片</translation>
    </message>
    <message>
        <source>page %1 (%2): %3, %4, %5 words</source>
        <translation>第 %1 頁（%2）：%3，%4，%5 個字詞</translation>
    </message>
</context>
<context>
    <name>ScanPdfWriter</name>
    <message>
        <source>there are no pages</source>
        <translation>沒有頁面</translation>
    </message>
    <message>
        <source>text recognition for &quot;%1&quot; is not installed</source>
        <translation>未安裝「%1」的文字辨識</translation>
    </message>
    <message>
        <source>no folder for the page pictures</source>
        <translation>沒有可存放頁面圖片的資料夾</translation>
    </message>
    <message>
        <source>the PDF cannot be started</source>
        <translation>無法開始寫入 PDF</translation>
    </message>
    <message>
        <source>page %1 cannot be read</source>
        <translation>無法讀取第 %1 頁</translation>
    </message>
    <message>
        <source>page %1 cannot be written</source>
        <translation>無法寫入第 %1 頁</translation>
    </message>
    <message>
        <source>the PDF cannot be finished</source>
        <translation>無法完成 PDF</translation>
    </message>
    <message>
        <source>&quot;%1&quot; cannot be written</source>
        <translation>無法寫入「%1」</translation>
    </message>
</context>
<context>
    <name>ScanToolWindow</name>
    <message>
        <source>Colour</source>
        <translation>彩色</translation>
    </message>
    <message>
        <source>Greys</source>
        <translation>灰階</translation>
    </message>
    <message>
        <source>Document</source>
        <translation>文件</translation>
    </message>
    <message>
        <source>Scan</source>
        <translation>掃描</translation>
    </message>
    <message>
        <source>Look</source>
        <translation>外觀</translation>
    </message>
    <message>
        <source>With the drawing and masks</source>
        <translation>包含繪圖與遮罩</translation>
    </message>
    <message>
        <source>Take page</source>
        <translation>擷取</translation>
    </message>
    <message>
        <source>Retake last</source>
        <translation>重拍最後一頁</translation>
    </message>
    <message>
        <source>Delete page</source>
        <translation>刪除頁面</translation>
    </message>
    <message>
        <source>Copy text</source>
        <translation>複製文字</translation>
    </message>
    <message>
        <source>Save PDF</source>
        <translation>儲存 PDF</translation>
    </message>
    <message>
        <source>Save PDF as…</source>
        <translation>另存新檔…</translation>
    </message>
    <message>
        <source>Saving the PDF…</source>
        <translation>正在儲存 PDF…</translation>
    </message>
    <message>
        <source>Click the picture or press Enter to take a page.</source>
        <translation>點按畫面或按 Enter 擷取一頁。</translation>
    </message>
    <message>
        <source>Pages: %1</source>
        <translation>頁數：%1</translation>
    </message>
    <message>
        <source>%1, still being read: %2</source>
        <translation>%1，仍在辨識：%2</translation>
    </message>
    <message>
        <source>No pages yet.</source>
        <translation>尚無頁面。</translation>
    </message>
    <message>
        <source>The text of this page is being read.</source>
        <translation>正在辨識此頁的文字。</translation>
    </message>
    <message>
        <source>Error</source>
        <translation>錯誤</translation>
    </message>
    <message>
        <source>Page %1 could not be deleted from the disk.</source>
        <translation>無法從磁碟刪除第 %1 頁。</translation>
    </message>
    <message>
        <source>Page %1 is still being read; its text comes in a moment.</source>
        <translation>第 %1 頁仍在辨識中，文字稍後就會出現。</translation>
    </message>
    <message>
        <source>No text was found on page %1.</source>
        <translation>第 %1 頁沒有找到文字。</translation>
    </message>
    <message>
        <source>The text of page %1 is on the clipboard.</source>
        <translation>第 %1 頁的文字已複製到剪貼簿。</translation>
    </message>
</context>
<context>
    <name>SettingsToolWindow</name>
    <message>
        <source>Setting</source>
        <translation>設定</translation>
    </message>
    <message>
        <source>Flicker</source>
        <translation>閃爍</translation>
    </message>
    <message>
        <source>Resolution</source>
        <translation>解析度</translation>
    </message>
    <message>
        <source>Capture</source>
        <translation>拍照</translation>
    </message>
    <message>
        <source>Single</source>
        <translation>單張</translation>
    </message>
    <message>
        <source>Continuous</source>
        <translation>連拍</translation>
    </message>
    <message>
        <source>Time</source>
        <translation>間隔</translation>
    </message>
    <message>
        <source>sec</source>
        <translation>秒</translation>
    </message>
    <message>
        <source>min</source>
        <translation>分鐘</translation>
    </message>
    <message>
        <source>hr</source>
        <translation>小時</translation>
    </message>
    <message>
        <source>Browse</source>
        <translation>瀏覽</translation>
    </message>
    <message>
        <source>Save as</source>
        <translation>儲存至</translation>
    </message>
    <message>
        <source>RecordingSave</source>
        <translation>錄影儲存至</translation>
    </message>
    <message>
        <source>Recording</source>
        <translation>錄影</translation>
    </message>
    <message>
        <source>OK</source>
        <translation>確定</translation>
    </message>
    <message>
        <source>Cancel</source>
        <translation>取消</translation>
    </message>
    <message>
        <source>Using a recording resolution of %1x%2 may cause low framerate when the PC isn&apos;t powerful. Continue?</source>
        <translation>使用 %1x%2 解析度時，若電腦效能不足，影格率可能會降低。是否繼續？</translation>
    </message>
    <message>
        <source>Question</source>
        <translation>確認</translation>
    </message>
    <message>
        <source>Share quality</source>
        <translation>分享畫質</translation>
    </message>
    <message>
        <source>Share rate</source>
        <translation>分享頻率</translation>
    </message>
    <message>
        <source>%1 per second</source>
        <translation>每秒 %1 張</translation>
    </message>
    <message>
        <source>Microphone</source>
        <translation>麥克風</translation>
    </message>
    <message>
        <source>Webcam</source>
        <translation>網路攝影機</translation>
    </message>
    <message>
        <source>Off</source>
        <translation>關閉</translation>
    </message>
    <message>
        <source>On</source>
        <translation>開啟</translation>
    </message>
    <message>
        <source>Camera</source>
        <translation>攝影機</translation>
    </message>
    <message>
        <source>Default input</source>
        <translation>預設輸入</translation>
    </message>
    <message>
        <source>%1 (not connected)</source>
        <translation>%1（未連接）</translation>
    </message>
    <message>
        <source>No sound</source>
        <translation>無聲音</translation>
    </message>
    <message>
        <source>Broadcast</source>
        <translation>直播</translation>
    </message>
    <message>
        <source>Server</source>
        <translation>伺服器</translation>
    </message>
    <message>
        <source>Stream key</source>
        <translation>串流金鑰</translation>
    </message>
    <message>
        <source>none</source>
        <translation>無</translation>
    </message>
    <message>
        <source>saved, type to replace</source>
        <translation>已儲存，輸入以取代</translation>
    </message>
    <message>
        <source>Bitrate</source>
        <translation>位元率</translation>
    </message>
    <message>
        <source>%1 Mbit/s</source>
        <translation>%1 Mbit/s</translation>
    </message>
    <message>
        <source>The stream key could not be saved.</source>
        <translation>無法儲存串流金鑰。</translation>
    </message>
    <message>
        <source>The streaming server&apos;s address could not be saved.</source>
        <translation>無法儲存串流伺服器的位址。</translation>
    </message>
</context>
<context>
    <name>ShareServer</name>
    <message>
        <source>The system&apos;s random source cannot be read.</source>
        <translation>無法讀取系統的亂數來源。</translation>
    </message>
    <message>
        <source>Port %1 is in use: %2</source>
        <translation>連接埠 %1 已被使用:%2</translation>
    </message>
    <message>
        <source>Ports %1 to %2 are all in use.</source>
        <translation>連接埠 %1 到 %2 都已被使用。</translation>
    </message>
</context>
<context>
    <name>ShareToolWindow</name>
    <message>
        <source>Share</source>
        <translation>分享</translation>
    </message>
    <message>
        <source>Share the picture</source>
        <translation>分享畫面</translation>
    </message>
    <message>
        <source>Error</source>
        <translation>錯誤</translation>
    </message>
    <message>
        <source>Sharing could not start.</source>
        <translation>無法開始分享。</translation>
    </message>
    <message>
        <source>Not sharing.</source>
        <translation>未在分享。</translation>
    </message>
    <message>
        <source>This computer has no network address that others can reach.</source>
        <translation>這台電腦沒有其他裝置可連線的網路位址。</translation>
    </message>
    <message>
        <source>Open one of these addresses in a browser on the local network:</source>
        <translation>請在區域網路中的瀏覽器開啟下列任一位址:</translation>
    </message>
    <message>
        <source>Viewers: %1</source>
        <translation>觀看人數: %1</translation>
    </message>
    <message>
        <source>Show “shared” on the picture while presenting</source>
        <translation>簡報時在畫面上顯示「共用中」</translation>
    </message>
</context>
<context>
    <name>SnapshotStrip</name>
    <message>
        <source>No snapshots yet.</source>
        <translation>尚無快照。</translation>
    </message>
    <message>
        <source>The snapshot folder cannot be read.</source>
        <translation>無法讀取快照資料夾。</translation>
    </message>
</context>
<context>
    <name>TextToolWindow</name>
    <message>
        <source>Text</source>
        <translation>文字</translation>
    </message>
    <message>
        <source>Color</source>
        <translation>顏色</translation>
    </message>
</context>
<context>
    <name>VirtualCamera</name>
    <message>
        <source>No PipeWire runs in this session and no v4l2loopback device exists. Install the package v4l2loopback-dkms and run: sudo modprobe v4l2loopback exclusive_caps=1 card_label=Tavolux</source>
        <translation>此工作階段未執行 PipeWire，也沒有 v4l2loopback 裝置。請安裝套件 v4l2loopback-dkms 並執行：sudo modprobe v4l2loopback exclusive_caps=1 card_label=Tavolux</translation>
    </message>
    <message>
        <source>the PipeWire camera &quot;%1&quot;</source>
        <translation>PipeWire 攝影機「%1」</translation>
    </message>
    <message>
        <source>The loopback device %1 went away.</source>
        <translation>迴送裝置 %1 已消失。</translation>
    </message>
</context>
</TS>
