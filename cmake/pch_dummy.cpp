// Anchors the shared precompiled headers; nothing else lives here.
