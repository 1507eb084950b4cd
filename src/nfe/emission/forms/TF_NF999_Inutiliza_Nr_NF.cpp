/*
 * Collects a range of NF-e numbers to void, hands it to Inutiliza_Numeracao_NFe and shows the
 * reply lines. The constructor fills the line edits from Campos_Iniciais_Inutilizacao and stores
 * them in m_campos; the click handler reads them back by object name, so the names in both places
 * must match. A sent request leaves its outcome in m_resultado, which the opener can read through
 * resultado() while the dialog object lives.
 */
#include "nfe/emission/forms/TF_NF999_Inutiliza_Nr_NF.h"

#include <QFontDatabase>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRegularExpressionValidator>
#include <QVBoxLayout>

namespace pellurix {

TF_NF999_Inutiliza_Nr_NF::TF_NF999_Inutiliza_Nr_NF(const nfe::OrigemInutilizacao& origem, QWidget* pai)
    : FormularioBase(QStringLiteral("F_NF999_Inutiliza_Nr_NF"), QStringLiteral("DIALOGO"), pai)
    , m_origem(origem)
{
    setWindowTitle(QStringLiteral("Inutilização de Nota Fiscal Eletrônica (NF-e)"));
    const nfe::CamposInutilizacao c = nfe::Campos_Iniciais_Inutilizacao(origem);
    auto* raiz = new QVBoxLayout(this);
    raiz->addWidget(new QLabel(QStringLiteral("Inutilização de Nota Fiscal Eletrônica (NF-e)"), this));
    auto* form = new QFormLayout;
    // One validator serves all the numeric fields and belongs to the dialog. The pattern also
    // matches empty text, so an emptied number is not stopped here.
    const auto digitos = new QRegularExpressionValidator(QRegularExpression(QStringLiteral("\\d*")), this);
    // Inside the constructor this lambda hides the member function of the same name. It appends to
    // m_campos in call order, which the index used further down depends on.
    const auto campo = [&](const char* nome, const QString& rotulo, const QString& valor, int maximo, bool somenteLeitura,
                           bool numerico) {
        auto* e = new QLineEdit(valor, this);
        e->setObjectName(QLatin1String(nome));
        // An initial value longer than the limit is cut to its first characters.
        e->setMaxLength(maximo);
        e->setReadOnly(somenteLeitura);
        if (numerico)
            e->setValidator(digitos);
        form->addRow(rotulo, e);
        m_campos << e;
    };
    campo("edtAno", QStringLiteral("Ano"), c.ano, 2, false, true);
    campo("edtSerie", QStringLiteral("Serie"), c.serie, 3, true, true);
    campo("edtModelo", QStringLiteral("Modelo"), c.modelo, 2, true, true);
    campo("edtNF_Inicial", QStringLiteral("NF Inicial"), c.nfInicial, 9, false, true);
    campo("edtNF_Final", QStringLiteral("NF Final"), c.nfFinal, 9, false, true);
    campo("edtJustificativa", QStringLiteral("Justificativa"), c.justificativa, 80, false, false);
    campo("edtCNPJ", QStringLiteral("CNPJ"), c.cnpj, 15, true, true);
    raiz->addLayout(form);
    m_aguarde = new QLabel(QStringLiteral("Aguarde até o final..."), this);
    m_aguarde->hide();
    raiz->addWidget(m_aguarde);
    m_resposta = new QPlainTextEdit(this);
    m_resposta->setReadOnly(true);
    m_resposta->setFont(QFontDatabase::systemFont(QFontDatabase::FixedFont));
    raiz->addWidget(m_resposta, 1);
    auto* botoes = new QHBoxLayout;
    auto* inutilizar = new QPushButton(QStringLiteral("Inutilizar"), this);
    auto* fechar = new QPushButton(QStringLiteral("Fechar"), this);
    botoes->addWidget(inutilizar);
    botoes->addWidget(fechar);
    raiz->addLayout(botoes);
    connect(inutilizar, &QPushButton::clicked, this, &TF_NF999_Inutiliza_Nr_NF::btnInutilizarNrNFeClick);
    connect(fechar, &QPushButton::clicked, this, &QDialog::reject);
    // Index 5 is edtJustificativa, counting the calls above from edtAno as 0; a field added before
    // it shifts the index. textEdited comes from typing and not from setText, so the handler does
    // not call itself.
    connect(m_campos[5], &QLineEdit::textEdited, this,
        [this](const QString& texto) {
            QLineEdit* j = m_campos[5];
            // setText moves the cursor to the end, so the position is saved and put back;
            // otherwise a letter typed mid-text would send the next one to the end.
            const int cursor = j->cursorPosition();
            j->setText(texto.toUpper());
            j->setCursorPosition(cursor);
        });
}

QLineEdit* TF_NF999_Inutiliza_Nr_NF::campo(const QString& nome) const
{
    // An unknown name gives nullptr. The click handler uses the answer directly, so it may ask
    // only for names set in the constructor.
    for (QLineEdit* e : m_campos)
        if (e->objectName() == nome)
            return e;
    return nullptr;
}

void TF_NF999_Inutiliza_Nr_NF::btnInutilizarNrNFeClick()
{
    nfe::CamposInutilizacao c;
    c.ano = campo(QStringLiteral("edtAno"))->text();
    c.serie = campo(QStringLiteral("edtSerie"))->text();
    c.modelo = campo(QStringLiteral("edtModelo"))->text();
    c.nfInicial = campo(QStringLiteral("edtNF_Inicial"))->text();
    c.nfFinal = campo(QStringLiteral("edtNF_Final"))->text();
    c.justificativa = campo(QStringLiteral("edtJustificativa"))->text();
    c.cnpj = campo(QStringLiteral("edtCNPJ"))->text();
    // An empty origem shows the waiting text; a named one, such as "ConsultaPedidos", leaves it
    // hidden.
    m_aguarde->setVisible(m_origem.origem.isEmpty());
    QStringList resposta;
    QString retornoNF;
    const nfe::ResultadoInutilizacao r = nfe::Inutiliza_Numeracao_NFe(c, m_origem, resposta, retornoNF);
    // When nothing was sent, the previous result and reply text stay as they were.
    if (r.enviado) {
        m_resultado = r;
        m_resposta->setPlainText(resposta.join(QLatin1Char('\n')));
    }
    m_aguarde->hide();
}

bool TF_NF999_Inutiliza_Nr_NF::teclasProprias(QKeyEvent* evento)
{
    if (evento->key() == Qt::Key_Escape) {
        reject();
        return true;
    }
    // Keys other than Escape are reported as not handled, without asking FormularioBase.
    return false;
}

} // namespace pellurix
