-- Addresses the main window opens through the desktop: the default web shop (when the user
-- has none of his own), the maker's support mailbox, its question-and-answer page and its
-- web help. Installation settings; nothing is built in.
ALTER TABLE Innstillinger
  ADD COLUMN IF NOT EXISTS In_NettbutikkUrl citext,
  ADD COLUMN IF NOT EXISTS In_SupportEpost citext,
  ADD COLUMN IF NOT EXISTS In_FaqUrl citext,
  ADD COLUMN IF NOT EXISTS In_WebHjelpUrl citext;
