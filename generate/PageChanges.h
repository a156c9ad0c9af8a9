#pragma once
// What the page-property dialog does to a page once the user has said yes:
// its title and output switches, and a new file name, which moves the page
// file and the page built from it. Each ends with the page file written.
#include <string>

class CPageSide;
class CProjectModel;

struct PageProperties {
    std::wstring title;
    bool outputScript = false;
    bool positionElements = false;
};

enum class PageChangeOutcome {
    Saved,
    NotSaved,   // applied, but the page file could not be written (the user was told)
    NameTaken,  // another file of the folder has the name, in any letter case
    NotMoved,   // the page file could not be moved: nothing changed
};

struct PageChangeResult {
    PageChangeOutcome outcome = PageChangeOutcome::Saved;
    // What to tell the user; after a move, that the built page kept its name.
    std::wstring message;
};

// The page takes the properties and is written.
PageChangeResult ChangePageProperties(CPageSide& page, const PageProperties& properties);
// The page file takes the new name in its folder, then the page built from
// it when the project has one (a built page that cannot move is only told:
// building again makes it); then as ChangePageProperties. project may be null.
PageChangeResult RenamePage(CPageSide& page, const CProjectModel* project, const std::wstring& newFileName,
                            const PageProperties& properties);
