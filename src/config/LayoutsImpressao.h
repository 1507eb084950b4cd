#pragma once

#include <QHash>
#include <QList>
#include <QString>
#include <QStringList>

// The print layouts the layout chooser offers for a sale, order or quote, and which of them this
// workstation shows (machine INI, section PEDIDO: "1" shown, "0" or missing reached through "Mais opções").
namespace pellurix {

enum AcaoLayout { AcaoImprimir = 1, AcaoVisualizar = 2, AcaoEmail = 4 };

struct LayoutImpressao {
    QString nome; // the INI key ("6-Meia_Pagina.lay")
    QString legenda; // the button's caption
    QString nomeAcentuado; // as the configuration lists show it, with ".lay"
    int acoes; // AcaoLayout flags offered after choosing it
    bool fiscalOuCarne; // disabled on a quote
    QChar atalho() const { return nome.at(0); }
    // "Meia_Paginalay": the name without its shortcut, "-" and ".".
    QString botao() const;
    // What the caller reads: "6-MEIA_PAGINA.LAY".
    QString nomeDevolvido() const;
    // "6-Meia Página": as the configuration lists show it.
    QString nomeExibido() const;
};

// The eleven layouts, in list order.
const QList<LayoutImpressao>& Layouts_Impressao();
int Posicao_Layout(QChar atalho); // -1 when no layout has that shortcut
inline const QString kSecaoLayoutsPedido = QStringLiteral("PEDIDO");

// The layouts this workstation offers (key "1" of the section).
QList<bool> Layouts_Oferecidos(const QString& secao = kSecaoLayoutsPedido);

// Where the chooser places its buttons: the offered layouts in list order take positions 0 to 7 (the
// first eight); a requested layout that is not among them takes position 7 (or the next free one);
// "Mais opções" takes the next free position. `posicoes` holds layout positions in the list; `maisOpcoes`
// the position of "Mais opções".
struct ArranjoLayouts {
    QList<int> posicoes;
    int maisOpcoes = 0;
    // The layout chosen at the end (the last one placed), -1 when none.
    int escolhido() const { return posicoes.isEmpty() ? -1 : posicoes.last(); }
};
ArranjoLayouts Arranja_Layouts(const QList<bool>& oferecidos, int solicitado = -1);

// The layouts "Mais opções" shows: those not offered, in list order.
QList<int> Layouts_Mais_Opcoes(const QList<bool>& oferecidos);

// The configuration dialog's save: the shown names of the visible list then of the hidden one become
// keys ("1" visible, "0" hidden) of the section. Raises on a write that fails (earlier keys stay written).
void Grava_Layouts_Visiveis(const QString& secao, const QStringList& visiveis, const QStringList& ocultos);
// The key of a shown name: accents replaced, blanks turned into "_", ".lay" added.
QString Chave_Layout_Exibido(const QString& exibido);

} // namespace pellurix
