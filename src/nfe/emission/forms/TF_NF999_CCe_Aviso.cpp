/*
 * Shows a read-only notice of the legal limits on a correction letter and lets the user go on only
 * by agreeing. The constructor sizes the memo from the list textoAviso builds out of the given
 * policy. Agreeing runs the letter form modally on top of the notice and then accepts it;
 * declining rejects it, and no letter form is created.
 */
#include "nfe/emission/forms/TF_NF999_CCe_Aviso.h"

#include "nfe/emission/forms/TF_NF999_CCe_Envia.h"

#include <QFontMetrics>
#include <QHBoxLayout>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTextDocument>
#include <QVBoxLayout>

#include <algorithm>

namespace pellurix {

TF_NF999_CCe_Aviso::TF_NF999_CCe_Aviso(QWidget* pai, const nfe::PoliticaFamiliaNF& politica)
    : FormularioBase(QStringLiteral("F_NF999_CCe_Aviso"), QStringLiteral("CADASTRO"), pai)
{
    setWindowTitle(QStringLiteral("F_NF999_CCe_Aviso"));
    auto* raiz = new QVBoxLayout(this);
    raiz->addWidget(new QLabel(QStringLiteral("*** IMPORTANTE ***"), this));
    const QStringList linhas = textoAviso(politica);
    auto* memo = new QPlainTextEdit(linhas.join(QLatin1Char('\n')), this);
    memo->setObjectName(QStringLiteral("Memo_Aviso"));
    memo->setReadOnly(true);
    // The text is laid out line by line and read whole: the memo is as wide as its longest line and as tall as its
    // lines; the rules of hyphens, longer than any line, run to its edge rather than break or scroll.
    memo->setLineWrapMode(QPlainTextEdit::NoWrap);
    memo->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    const QFontMetrics medida(memo->font());
    int largura = 0;
    for (const QString& linha : linhas)
        if (!linha.startsWith(QLatin1Char('-')))
            largura = std::max(largura, medida.horizontalAdvance(linha));
    // Room around the text on both sides plus 4 spare pixels: with a frame of 1 and a document
    // margin of 4 this is 2 * (1 + 4) + 4 = 14.
    const int margens = 2 * (memo->frameWidth() + int(memo->document()->documentMargin())) + 4;
    // One list entry is one screen line only because wrapping is off. At a line spacing of 16, 14
    // entries need 14 * 16 + 14 = 238 pixels of height.
    memo->setMinimumSize(largura + margens, int(linhas.size()) * medida.lineSpacing() + margens);
    raiz->addWidget(memo, 1);
    auto* botoes = new QHBoxLayout;
    auto* concordo = new QPushButton(QStringLiteral("Concordo"), this);
    concordo->setObjectName(QStringLiteral("Btn_Concordo"));
    auto* naoConcordo = new QPushButton(QStringLiteral("Não Concordo"), this);
    botoes->addWidget(concordo);
    botoes->addWidget(naoConcordo);
    raiz->addLayout(botoes);
    connect(concordo, &QPushButton::clicked, this, &TF_NF999_CCe_Aviso::Btn_ConcordoClick);
    connect(naoConcordo, &QPushButton::clicked, this, &QDialog::reject);
}

// Builds 14 entries, or 15 when the policy asks for a closing blank. The constructor counts and
// measures these entries, so a text added here must stay a single line without a line break inside
// it. Lines starting with a hyphen are taken for rules and left out of the width.
QStringList TF_NF999_CCe_Aviso::textoAviso(const nfe::PoliticaFamiliaNF& politica)
{
    const QString tracos(politica.tracosAvisoCCe, QLatin1Char('-'));
    QStringList linhas {
        QStringLiteral("A Carta de Correção é disciplinada pelo parágrafo 1º-A do Art. 7º do Convênio S/N, de 15 de "
                       "dezembro de 1970 e pode ser "),
        QStringLiteral("utilizada"),
        QStringLiteral(
            "para regularização de erro ocorrido na emissão de documento fiscal, desde que o erro não esteja "
            "relacionado com:"),
        QString(), QStringLiteral("   I   - as variaveis que determinam o valor do imposto tais como: "),
        QStringLiteral("         base de cálculo, alíquota, diferença de preço, quantidade, valor da operação ou da "
                       "prestação;"),
        QString(),
        QStringLiteral(
            "   II  - a correção de dados cadastrais que implique mudança do remetente ou do destinatário; "),
        QString(), QStringLiteral("   III - a data de emissão ou de saída."), tracos,
        QStringLiteral("IMPORTANTE: Consulte sobre isto na íntegra em :  "
                       "https://www.confaz.fazenda.gov.br/legislacao/convenios/1970/CV_SN_70"),
        QStringLiteral("Consulte sempre tambêm o seu contador sobre assuntos de legislação tributária."), tracos
    };
    if (politica.avisoCCeTerminaEmBranco)
        linhas << QString();
    return linhas;
}

// exec() holds the notice open behind the letter until that form closes. Its result is not looked
// at, so the notice ends accepted whether the letter was sent or abandoned.
void TF_NF999_CCe_Aviso::Btn_ConcordoClick()
{
    TF_NF999_CCe_Envia carta(this);
    carta.exec();
    accept();
}

} // namespace pellurix
