/*
 * Collects the data of a number-voiding request, submits it and shows the report. The fields are
 * filled once, at the first showing, from the public strings the opener has set, so those must be
 * in place before exec. From then on the fields are the source: each click reads them through
 * campos and gives them to the same InutilizacaoNFCe object. A refusal leaves the window open for
 * another try, and accept and reject both pass through done, which has the log written.
 */
#include "nfce/forms/TF_NFc999_Inutiliza_Nr_NFC.h"

#include "platform/Relogio.h"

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

namespace {

// Digits only, as the number fields take them.
void soDigitos(QLineEdit* campo)
{
    // The pattern also accepts an empty field, so a filled one is not enforced here. The validator
    // belongs to the field and is deleted with it.
    campo->setValidator(new QRegularExpressionValidator(QRegularExpression(QStringLiteral("[0-9]*")), campo));
}

// Typed letters become capitals.
class ValidadorMaiusculas : public QValidator {
public:
    using QValidator::QValidator;
    // QLineEdit takes back the text a validator changes through the reference, and that is how the
    // capitals reach the field. Acceptable is the answer for any text, so nothing typed is
    // refused.
    State validate(QString& texto, int&) const override
    {
        texto = texto.toUpper();
        return Acceptable;
    }
};

} // namespace

TF_NFc999_Inutiliza_Nr_NFC::TF_NFc999_Inutiliza_Nr_NFC(QWidget* pai)
    : FormularioBase(QStringLiteral("F_NFc999_Inutiliza_Nr_NFC"), QStringLiteral("CADASTRO"), pai)
{
    setWindowTitle(QStringLiteral("Inutilizar Nr de NFc ( F_NFc999_Inutiliza_Nr_NFC )"));
    auto* layout = new QVBoxLayout(this);
    auto* titulo = new QLabel(QStringLiteral("Inutilização de Nota Fiscal do Consumidor Eletrônica (NFC-e)"), this);
    QFont grande = titulo->font();
    grande.setBold(true);
    titulo->setFont(grande);
    layout->addWidget(titulo);

    auto* campos = new QFormLayout;
    const auto campo = [&](QLineEdit*& edit, const QString& nome, const QString& rotulo, int maximo, bool leitura) {
        edit = new QLineEdit(this);
        edit->setObjectName(nome);
        // A maximo of 0 would keep QLineEdit's own limit; the calls below all give a positive one.
        if (maximo > 0)
            edit->setMaxLength(maximo);
        edit->setReadOnly(leitura);
        campos->addRow(rotulo, edit);
    };
    campo(edtAno, QStringLiteral("edtAno"), QStringLiteral("Ano"), 2, false);
    // Series, model and CNPJ are read-only for the user; showEvent still fills them, since setText
    // works on a read-only field.
    campo(edtSerie, QStringLiteral("edtSerie"), QStringLiteral("Serie"), 1, true);
    campo(edtModelo, QStringLiteral("edtModelo"), QStringLiteral("Modelo"), 2, true);
    campo(edtNF_Inicial, QStringLiteral("edtNF_Inicial"), QStringLiteral("NF Inicial"), 9, false);
    campo(edtNF_Final, QStringLiteral("edtNF_Final"), QStringLiteral("NF Final"), 9, false);
    campo(edtJustificativa, QStringLiteral("edtJustificativa"), QStringLiteral("Justificativa"), 80, false);
    campo(edtCNPJ, QStringLiteral("edtCNPJ"), QStringLiteral("CNPJ"), 15, true);
    for (QLineEdit* e : { edtAno, edtSerie, edtModelo, edtNF_Inicial, edtNF_Final, edtCNPJ })
        soDigitos(e);
    edtJustificativa->setValidator(new ValidadorMaiusculas(edtJustificativa));
    layout->addLayout(campos);

    mmResposta = new QPlainTextEdit(this);
    mmResposta->setObjectName(QStringLiteral("mmResposta"));
    mmResposta->setReadOnly(true);
    mmResposta->setFont(QFontDatabase::systemFont(QFontDatabase::FixedFont));
    mmResposta->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    layout->addWidget(mmResposta, 1);

    auto* botoes = new QHBoxLayout;
    BtnInutilizarNrNFe = new QPushButton(QStringLiteral("Inutilizar"), this);
    BtnInutilizarNrNFe->setObjectName(QStringLiteral("BtnInutilizarNrNFe"));
    SpeedButton2 = new QPushButton(QStringLiteral("Fechar"), this);
    SpeedButton2->setObjectName(QStringLiteral("SpeedButton2"));
    // With both buttons out of auto-default, the dialog has no button for Enter to press, so a
    // request is not sent by accident from a field.
    BtnInutilizarNrNFe->setAutoDefault(false);
    SpeedButton2->setAutoDefault(false);
    botoes->addStretch();
    botoes->addWidget(BtnInutilizarNrNFe);
    botoes->addWidget(SpeedButton2);
    layout->addLayout(botoes);
    connect(BtnInutilizarNrNFe, &QPushButton::clicked, this, [this] { BtnInutilizarNrNFeClick(); });
    connect(SpeedButton2, &QPushButton::clicked, this, [this] { reject(); });
    resize(640, 560);
}

TF_NFc999_Inutiliza_Nr_NFC::~TF_NFc999_Inutiliza_Nr_NFC() = default;

void TF_NFc999_Inutiliza_Nr_NFC::showEvent(QShowEvent* evento)
{
    FormularioBase::showEvent(evento);
    // A later show event must not overwrite what the user has typed or replace the object that
    // holds the report.
    if (m_preenchido)
        return;
    m_preenchido = true;
    // The key is handed over here, so changing Chave_NFCe_Atual after the first showing no longer
    // has an effect on the request.
    m_inutilizacao = std::make_unique<InutilizacaoNFCe>(Chave_NFCe_Atual);
    const CamposInutilizacaoNFCe c = Campos_Iniciais_Inutilizacao_NFCe(Nr_NFCe_Atual, Chave_NFCe_Atual, Nr_NFCe_Final);
    edtAno->setText(c.ano);
    edtSerie->setText(c.serie);
    edtModelo->setText(c.modelo);
    edtNF_Inicial->setText(c.nfInicial);
    edtNF_Final->setText(c.nfFinal);
    edtJustificativa->setText(c.justificativa);
    edtCNPJ->setText(c.cnpj);
}

// The values go in by position and are all strings, so the compiler would not notice two swapped
// ones. The order must stay that of the structure: year, series, model, first number, last number,
// justification, CNPJ.
CamposInutilizacaoNFCe TF_NFc999_Inutiliza_Nr_NFC::campos() const
{
    return { edtAno->text(), edtSerie->text(), edtModelo->text(), edtNF_Inicial->text(), edtNF_Final->text(),
        edtJustificativa->text(), edtCNPJ->text() };
}

void TF_NFc999_Inutiliza_Nr_NFC::BtnInutilizarNrNFeClick()
{
    // Covers a call made before the window was ever shown, when showEvent has not yet created the
    // object.
    if (!m_inutilizacao)
        m_inutilizacao = std::make_unique<InutilizacaoNFCe>(Chave_NFCe_Atual);
    const bool concedida = m_inutilizacao->Inutilizar(campos());
    // The report is written before the result is acted on, so after a refusal the user can read it
    // and try again. Each attempt replaces the text shown.
    mmResposta->setPlainText(m_inutilizacao->relatorio().join(QLatin1Char('\n')));
    if (concedida)
        accept();
}

bool TF_NFc999_Inutiliza_Nr_NFC::teclasProprias(QKeyEvent* evento)
{
    if (evento->key() == Qt::Key_Escape) {
        reject();
        return true;
    }
    return false;
}

// Both accept and reject end here, so the log call is made for a granted voiding and for a closed
// window alike. The object is missing only if the screen was neither shown nor used.
void TF_NFc999_Inutiliza_Nr_NFC::done(int resultado)
{
    if (m_inutilizacao)
        m_inutilizacao->Grava_Log(plataforma::agora());
    FormularioBase::done(resultado);
}

} // namespace pellurix
