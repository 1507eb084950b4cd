/*
 * Asks for a cash date and a branch, checks both and builds the cash closing as a text report, to
 * be printed or viewed. The constructor proposes the date from Data_Caixa and the logged branch,
 * so the window can be confirmed at once. The button and F12 both run BtnImprimirClick, which
 * builds the report only after the checks and the choice of output. That choice comes back through
 * the shared impressaoCorrente and not as a return value.
 */
#include "finance/cash/forms/TF_DI_Caixa.h"

#include "finance/cash/RelatorioFechamentoCaixa.h"
#include "shared/caixa/EstadoCaixa.h"
#include "shared/config/Configuracao.h"
#include "shared/core/Sessao.h"
#include "shared/data/SqlGenerico.h"
#include "shared/forms/MascaraCampo.h"
#include "shared/impressao/EscolhaLayout.h"
#include "shared/impressao/ImpressaoCorrente.h"
#include "shared/impressao/RelatorioTexto.h"
#include "shared/impressao/RotinasRelatorioTexto.h"
#include "shared/mensagens/ExibeMsg.h"
#include "shared/seguranca/Acesso.h"

#include <QGridLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

namespace pellurix {

TF_DI_Caixa::TF_DI_Caixa(QWidget* pai)
    : FormularioBase(QStringLiteral("F_DI_Caixa"), QStringLiteral("DIALOGO_IMPRESSAO"), pai)
{
    setWindowTitle(QStringLiteral("Fechamento de caixa (F_DI_Caixa)"));
    auto* grade = new QGridLayout(this);
    C_Caixa = new QLineEdit(this);
    C_Caixa->setObjectName(QStringLiteral("C_Caixa"));
    Definir_Mascara(C_Caixa, QStringLiteral("99/99/9999;_"));
    C_Filial = new QLineEdit(this);
    C_Filial->setObjectName(QStringLiteral("C_Filial"));
    C_NomeFilial = new QLineEdit(this);
    C_NomeFilial->setObjectName(QStringLiteral("C_NomeFilial"));
    C_NomeFilial->setReadOnly(true);
    auto* rotuloFilial = new QLabel(QStringLiteral("Filial"), this);
    grade->addWidget(new QLabel(QStringLiteral("Data do caixa"), this), 0, 0);
    grade->addWidget(C_Caixa, 0, 1);
    grade->addWidget(rotuloFilial, 1, 0);
    grade->addWidget(C_Filial, 1, 1);
    grade->addWidget(C_NomeFilial, 1, 2);
    auto* imprimir = new QPushButton(QStringLiteral("&Imprimir F12"), this);
    imprimir->setObjectName(QStringLiteral("BtnImprimir"));
    auto* fechar = new QPushButton(QStringLiteral("&Fechar - ESC"), this);
    fechar->setObjectName(QStringLiteral("BtnCancelar"));
    grade->addWidget(imprimir, 2, 1);
    grade->addWidget(fechar, 2, 2);
    connect(imprimir, &QPushButton::clicked, this, &TF_DI_Caixa::BtnImprimirClick);
    connect(fechar, &QPushButton::clicked, this, &QDialog::reject);
    // Fires on Enter or when the field loses focus, so the name is looked up once per entry and
    // not at each key.
    connect(C_Filial, &QLineEdit::editingFinished, this, &TF_DI_Caixa::C_FilialExit);
    // One cash for every branch: the branch is the logged one and is not asked.
    const bool caixaUnico = Le_Config_Filial_Silencioso(
                                QStringLiteral("TXT"), QStringLiteral("Geral-CaixaUnico"), QStringLiteral("1"), false)
                                .trimmed()
        == QLatin1String("S");
    // The casts give the braced list a single type, as it mixes QLabel and QLineEdit. Hiding does
    // not clear C_Filial: BtnImprimirClick still reads the branch from it.
    for (QWidget* w :
        { static_cast<QWidget*>(rotuloFilial), static_cast<QWidget*>(C_Filial), static_cast<QWidget*>(C_NomeFilial) })
        w->setVisible(!caixaUnico);
    C_Caixa->setText(Data_Caixa());
    C_Filial->setText(QString::number(sessao().iCodigoFilial));
    // setText does not emit editingFinished, so the name of the proposed branch has to be fetched
    // by hand.
    C_FilialExit();
}

void TF_DI_Caixa::C_FilialExit()
{
    // Blank or non-numeric text becomes branch 0 in toInt.
    C_NomeFilial->setText(Nome_Filial(C_Filial->text().trimmed().toInt()));
}

void TF_DI_Caixa::BtnImprimirClick()
{
    // A half-filled mask or a day that does not exist, such as 31/02/2024, gives an invalid date
    // and stops here.
    const QDate data = QDate::fromString(C_Caixa->text(), QStringLiteral("dd/MM/yyyy"));
    if (!data.isValid()) {
        ExibeMsg(QStringLiteral("Data do caixa deve ser informada."), QStringLiteral("ERRO DATA CAIXA"), MsgErro);
        C_Caixa->setFocus();
        return;
    }
    const int filial = C_Filial->text().trimmed().toInt();
    // The count comes back as text, hence the comparison with "0". The branch is checked even when
    // its field is hidden.
    if (MostraCampo_Count(QStringLiteral("FILIAIS"), QStringLiteral("CODIGO"),
            Condicao(QStringLiteral(" and CODIGO = ?"), { filial }))
        == QLatin1String("0")) {
        ExibeMsg(QStringLiteral("Filial deve ser informada."), QStringLiteral("ERRO CÓD. FILIAL"), MsgErro);
        C_Filial->setFocus();
        return;
    }
    Escolhe_Layout_Impressao(QStringLiteral("Caixa"), QStringLiteral("Imprimir"), QStringLiteral("O que deseja fazer?"),
        false, true, QStringLiteral("&Imprimir - F12"), QStringLiteral("&Visualizar - F8"));
    // Has to be read after the choice window returns, since that is where the answer is left.
    const QString acao = impressaoCorrente().sAcaoImpressao;
    if (acao == QLatin1String("CANCELAR"))
        return;
    // Built once, whatever the output; an action that is neither "CANCELAR" nor "IMPRIMIR" shows
    // the report on screen.
    RelatorioTexto relatorio;
    caixa::Imprime_Fechamento_Caixa(relatorio, data, filial);
    if (acao == QLatin1String("IMPRIMIR"))
        saidaRelatorioTexto().imprimir(relatorio);
    else
        saidaRelatorioTexto().visualizar(relatorio);
}

// True means the key was dealt with here. F12 passes through the same checks as the button.
bool TF_DI_Caixa::teclasProprias(QKeyEvent* evento)
{
    if (evento->key() == Qt::Key_Escape) {
        reject();
        return true;
    }
    if (evento->key() == Qt::Key_F12) {
        BtnImprimirClick();
        return true;
    }
    return false;
}

} // namespace pellurix
