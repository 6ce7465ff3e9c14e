#pragma once

class QComboBox;
class QCompleter;

// Gives a combo box a plain list view as its drop-down, so that the form's style sheet reaches
// the rows of the list.
void usePlainListView(QComboBox* box);
// Gives a completer's pop-up list the look of the drop-down lists.
void styleCompleterPopup(QCompleter* completer);
