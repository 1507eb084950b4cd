#pragma once

#include <QString>
#include <QStringList>
#include <memory>

// The workstation's printers: the installed ones as the system lists them, the graphic, dot-matrix and
// NFC-e printers the system prints on (chosen in the machine INI, section GERAL), the cash-drawer ports
// and models, and the print layout last chosen on this workstation.
namespace pellurix {

// The system's printer list. The program installs the real one at start (Qt's list of the printers CUPS
// or Windows know); tests install a fixed list. Without one, no printer is installed.
class FonteImpressoras {
public:
    virtual ~FonteImpressoras() = default;
    // Names in the order the system gives them.
    virtual QStringList nomes() const = 0;
    // The system's default printer; empty when there is none.
    virtual QString padrao() const = 0;
};
void definirFonteImpressoras(std::unique_ptr<FonteImpressoras> fonte);

QStringList Impressoras_Instaladas();
bool Existe_Impressora_Instalada();
// The printer the program's print jobs go to (the system's default until a routine below makes another
// one current).
QString Impressora_Atual();
void Define_Impressora_Atual(const QString& nome);

// Run-time printers (refreshed from the machine INI by the routines below).
struct ImpressorasEmUso {
    QString sImpressoraGraficaPreferencial;
    QString sImpressoraMatricialPreferencial;
    QString sImpressoraNFCe;
    bool bUsaImpressoraNFCe = false; // the NFC-e printer applies (order and configuration screens shown)
};
ImpressorasEmUso& impressorasEmUso();

// The graphic printer: the preferred one when its switch is "S" (outside remote mode); else, while none
// is known, the system default unless it is a receipt, label, PDF or document-writer printer, else the
// first installed printer free of those words, else the first free of the receipt and label words only
// (a PDF writer is accepted last). A printer found by the search becomes current. Empty when none.
QString Retorna_Impressora_Grafica();
// The preferred dot-matrix printer when its switch is "S"; empty otherwise (the run-time value stays).
QString Retorna_Impressora_Matricial();
// The configured NFC-e printer while the NFC-e context is on; empty otherwise.
QString Retorna_Impressora_NFCe();
// As Retorna_Impressora_NFCe; without one, the first installed receipt printer (Elgin, T20, Bematech),
// made current.
QString Seleciona_Impressora_NFCe();

// Keys of section GERAL of the machine INI.
inline const QString kUsaGraficaPreferencial = QStringLiteral("USA_IMPRESSORA_PREFERENCIAL");
inline const QString kGraficaPreferencial = QStringLiteral("IMPRESSORA_GRAFICA_PREFERENCIAL");
inline const QString kUsaMatricialPreferencial = QStringLiteral("USA_IMPRESSORA_MATRICIAL_PREFERENCIAL");
inline const QString kMatricialPreferencial = QStringLiteral("IMPRESSORA_MATRICIAL_PREFERENCIAL");
inline const QString kImpressoraNFCe = QStringLiteral("IMPRESSORA_PADRAO_NFCE");

// The position of the print layout last chosen: per workstation (machine INI), per user in remote mode.
bool Grava_Ultimo_Layout_Impressao(int posicao);
int Le_Ultimo_Layout_Impressao();

// Cash drawer: the serial ports present (COM1 to COM64) followed by "RAW:" and each installed printer;
// the printer models the drawer is driven through.
QStringList Portas_Gaveta();
const QStringList& Modelos_Gaveta();
// The first entry that contains the text; -1 for an empty text or none.
int Item_Que_Contem(const QStringList& itens, const QString& texto);

} // namespace pellurix
