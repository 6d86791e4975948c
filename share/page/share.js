'use strict';

// Reads the picture stream of the page's address and shows each picture as soon as it has
// arrived whole; when the stream ends, for whatever reason, says so.
(function () {
    const token = new URLSearchParams(window.location.search).get('t') || '';
    const picture = document.getElementById('picture');
    const ended = document.getElementById('ended');
    const headEnd = [13, 10, 13, 10];
    let shownUrl = null;

    function findHeadEnd(bytes) {
        for (let i = 0; i + 3 < bytes.length; ++i) {
            if (bytes[i] === headEnd[0] && bytes[i + 1] === headEnd[1] &&
                bytes[i + 2] === headEnd[2] && bytes[i + 3] === headEnd[3])
                return i;
        }
        return -1;
    }

    function show(jpeg) {
        const url = URL.createObjectURL(new Blob([jpeg], { type: 'image/jpeg' }));
        const previous = shownUrl;
        shownUrl = url;
        picture.src = url;
        if (previous)
            URL.revokeObjectURL(previous);
    }

    function end() {
        picture.hidden = true;
        picture.removeAttribute('src');
        if (shownUrl)
            URL.revokeObjectURL(shownUrl);
        shownUrl = null;
        ended.hidden = false;
    }

    // Shows every whole part at the front of buffer and returns what is left of it; null when
    // the stream cannot be read.
    function takeParts(buffer) {
        for (;;) {
            const head = findHeadEnd(buffer);
            if (head < 0)
                return buffer;
            const text = new TextDecoder().decode(buffer.subarray(0, head));
            const length = /content-length:\s*(\d+)/i.exec(text);
            if (!length)
                return null;
            const start = head + 4;
            const stop = start + Number(length[1]);
            if (buffer.length < stop)
                return buffer;
            show(buffer.slice(start, stop));
            buffer = buffer.subarray(stop);
        }
    }

    async function run() {
        try {
            const response = await fetch('stream?t=' + encodeURIComponent(token),
                                         { cache: 'no-store' });
            if (!response.ok || !response.body)
                return;
            const reader = response.body.getReader();
            let buffer = new Uint8Array(0);
            for (;;) {
                const chunk = await reader.read();
                if (chunk.done)
                    return;
                const joined = new Uint8Array(buffer.length + chunk.value.length);
                joined.set(buffer);
                joined.set(chunk.value, buffer.length);
                buffer = takeParts(joined);
                if (!buffer)
                    return;
            }
        } catch (error) {
            // A closed or broken connection ends the stream like its end does.
        }
    }

    run().then(end);
})();
