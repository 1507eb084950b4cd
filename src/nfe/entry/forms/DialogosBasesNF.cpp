/*
 * Builds two small dialogs in which the tax bases of an NF item are retyped: one takes the PIS and
 * COFINS pair, the other a single ICMS base. Shared helpers lay out the labelled fields and the OK
 * button. The PIS/COFINS dialog copies its fields into m_bases before it accepts, whether by OK,
 * by key or by the zero button, so bases() is current once it closes. The ICMS dialog keeps no
 * copy and reads its field when base() is called.
 */
#include "nfe/entry/forms/DialogosBasesNF.h"

#include "nfe/entry/ItensNF.h"
#include "shared/texto/Utf8.h"

#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace pellurix {

using namespace nfe;

namespace {

// Two decimals with a decimal comma and no thousands separator, so 1234.5 is shown as "1234,50".
QString texto(const Decimal& valor)
{
    return valor.toString(2).replace(QLatin1Char('.'), QLatin1Char(','));
}

QLineEdit* campo(QWidget* pai, QVBoxLayout* layout, const char* nome, const QString& rotulo, const Decimal& valor)
{
    layout->addWidget(new QLabel(rotulo, pai));
    auto* edit = new QLineEdit(texto(valor), pai);
    edit->setObjectName(QString::fromLatin1(nome));
    layout->addWidget(edit);
    return edit;
}

// `antes` runs before accept(), so a dialog that keeps its result in a member can fill it before
// the caller goes on. Left empty, the button just accepts.
QPushButton* ok(FormularioBase* pai, QVBoxLayout* layout, std::function<void()> antes = {})
{
    auto* botao = new QPushButton(QStringLiteral("OK"), pai);
    botao->setObjectName(QStringLiteral("Btn_OK"));
    botao->setToolTip(t("Prosseguir para próximas telas desta NF ( F12 ou Alt + P )"));
    QObject::connect(botao, &QPushButton::clicked, pai, [pai, antes = std::move(antes)] {
        if (antes)
            antes();
        pai->accept();
    });
    layout->addWidget(botao);
    return botao;
}

} // namespace

TF_NF010_Dados_Entra_PisCofins::TF_NF010_Dados_Entra_PisCofins(
    const BasesPisCofins& iniciais, std::function<void()> zerar, QWidget* pai)
    : FormularioBase(QStringLiteral("F_NF010_Dados_Entra_PisCofins"), QStringLiteral("CADASTRO"), pai)
    , m_bases(iniciais)
{
    setWindowTitle(t("Nova Base de Cálculo do PIS / COFINS (Diferenciada)"));
    auto* layout = new QVBoxLayout(this);
    m_pis = campo(this, layout, "C_Vr_BC_PIS_Reduzido", QStringLiteral("Base de Calculo do PIS"), iniciais.pis);
    m_cofins
        = campo(this, layout, "C_Vr_BC_COFINS_Reduzido", QStringLiteral("Base de Calculo do COFINS"), iniciais.cofins);
    // ler() comes first because the rule works on m_bases, not on the fields. Only the COFINS text
    // is written back afterwards.
    connect(m_pis, &QLineEdit::editingFinished, this, [this] {
        ler();
        Sai_Base_Pis(m_bases);
        m_cofins->setText(texto(m_bases.cofins));
    });
    layout->addWidget(new QLabel(t("Para produtos isentos, utilize CST 07."), this));
    ok(this, layout, [this] { ler(); });
    auto* zerarBase = new QPushButton(t("Quero Zerar a Base de Cálculo"), this);
    zerarBase->setObjectName(QStringLiteral("BtnZerarBase"));
    // The fields are zeroed before ler() reads them, so m_bases leaves with zeros; `zerar` has
    // changed the item by the time the dialog accepts.
    connect(zerarBase, &QPushButton::clicked, this, [this, zerar = std::move(zerar)] {
        m_pis->setText(texto({}));
        m_cofins->setText(texto({}));
        if (zerar)
            zerar();
        ler();
        accept();
    });
    layout->addWidget(zerarBase);
}

void TF_NF010_Dados_Entra_PisCofins::ler()
{
    m_bases.pis = StrToFloatLocal(m_pis->text());
    m_bases.cofins = StrToFloatLocal(m_cofins->text());
}

// The key path repeats what OK does. Without ler() here, bases() would still answer the values of
// the last read.
bool TF_NF010_Dados_Entra_PisCofins::teclasProprias(QKeyEvent* evento)
{
    return teclasDeDialogo(evento, [this] {
        ler();
        accept();
    });
}

TF_NF010_Dados_Entra_BC_ICMS::TF_NF010_Dados_Entra_BC_ICMS(const Decimal& inicial, QWidget* pai)
    : FormularioBase(QStringLiteral("F_NF010_Dados_Entra_BC_ICMS"), QStringLiteral("CADASTRO"), pai)
{
    setWindowTitle(t("Nova Base de Cálculo ICMS"));
    auto* layout = new QVBoxLayout(this);
    m_base = campo(this, layout, "C_VR_BC_ICMS", t("Base de Calculo do ICMS:"), inicial);
    layout->addWidget(new QLabel(t("Este valor será a base final do item, sem nenhum outro cálculo."), this));
    ok(this, layout);
}

Decimal TF_NF010_Dados_Entra_BC_ICMS::base() const
{
    // Parsed on request, so the dialog object must still exist when the caller asks, even after it
    // has closed.
    return StrToFloatLocal(m_base->text());
}

bool TF_NF010_Dados_Entra_BC_ICMS::teclasProprias(QKeyEvent* evento)
{
    return teclasDeDialogo(evento, [this] { accept(); });
}

} // namespace pellurix
