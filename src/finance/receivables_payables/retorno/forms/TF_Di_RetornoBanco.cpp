/*
 * Takes a bank and a path from the user, has the text report composed from them and sends it to
 * the printer or the preview. The path is typed or comes from the open dialog; the text-print
 * button and F7 lead to the same method. That method first asks for the output, whose answer comes
 * back through the shared print state, then composes the report and last hands it over. The
 * function at the end makes the screen available under a registered name.
 */
#include "finance/receivables_payables/retorno/forms/TF_Di_RetornoBanco.h"

#include "finance/receivables_payables/retorno/RelatorioRetorno.h"
#include "platform/Caminhos.h"
#include "shared/forms/ConsultasCadastros.h"
#include "shared/impressao/EscolhaLayout.h"
#include "shared/impressao/ImpressaoCorrente.h"
#include "shared/impressao/RotinasRelatorioTexto.h"
#include "shared/sistema/EscolhaArquivo.h"
#include "shared/sistema/VariaveisGlobais.h"

#include <QComboBox>
#include <QFileInfo>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPushButton>
#include <QToolButton>
#include <QVBoxLayout>

namespace pellurix {

TF_Di_RetornoBanco::TF_Di_RetornoBanco(QWidget* pai)
    : FormularioBase(QStringLiteral("F_Di_RetornoBanco"), QStringLiteral("DIALOGO_IMPRESSAO"), pai)
{
    setWindowTitle(QStringLiteral("Resposta do banco - Retorno (F_Di_RetornoBanco)"));
    // The open dialog starts in this folder, so it is created before the button can be pressed.
    plataforma::criarPastas(Pasta_Do_Executavel(QStringLiteral("Retorno")));

    auto* grupoBanco = new QGroupBox(QStringLiteral(" &Banco (Portador) "), this);
    CB_Portador = new QComboBox(grupoBanco);
    CB_Portador->setObjectName(QStringLiteral("CB_Portador"));
    // Each item must begin with the three-digit bank code, because bancoEscolhido cuts the code
    // out of the text: "237 - Banco Bradesco" gives "237".
    CB_Portador->addItems({ QStringLiteral("237 - Banco Bradesco"), QStringLiteral("422 - Banco Safra") });
    (new QVBoxLayout(grupoBanco))->addWidget(CB_Portador);

    auto* grupoArquivo = new QGroupBox(QStringLiteral("&Arquivo retorno do banco"), this);
    C_Path = new QLineEdit(grupoArquivo);
    C_Path->setObjectName(QStringLiteral("C_Path"));
    C_Path->setMinimumWidth(C_Path->fontMetrics().horizontalAdvance(QLatin1Char('x')) * 60);
    SpeedButton1 = new QToolButton(grupoArquivo);
    SpeedButton1->setObjectName(QStringLiteral("SpeedButton1"));
    SpeedButton1->setText(QStringLiteral("..."));
    auto* linhaArquivo = new QHBoxLayout(grupoArquivo);
    linhaArquivo->addWidget(C_Path);
    linhaArquivo->addWidget(SpeedButton1);

    BtnVisualizar = new QPushButton(QStringLiteral("Visualizar F8"), this);
    BtnVisualizar->setObjectName(QStringLiteral("BtnVisualizar"));
    BT_ModoGrafico = new QPushButton(QStringLiteral("Imprimir Gráf."), this);
    BT_ModoGrafico->setObjectName(QStringLiteral("BT_ModoGrafico"));
    BT_ModoGrafico->setToolTip(QStringLiteral("Imprimir Modo Gráfico F12"));
    // Neither has a report of its own.
    BtnVisualizar->setEnabled(false);
    BT_ModoGrafico->setEnabled(false);
    BT_ImpModoTexto = new QPushButton(QStringLiteral("Imprimir Txt"), this);
    BT_ImpModoTexto->setObjectName(QStringLiteral("BT_ImpModoTexto"));
    BT_ImpModoTexto->setToolTip(QStringLiteral("Imprimir modo texto"));
    BtnFechar = new QPushButton(QStringLiteral("Fechar ESC"), this);
    BtnFechar->setObjectName(QStringLiteral("BtnFechar"));
    connect(SpeedButton1, &QToolButton::clicked, this, &TF_Di_RetornoBanco::SpeedButton1Click);
    connect(BT_ImpModoTexto, &QPushButton::clicked, this, &TF_Di_RetornoBanco::BT_ModoTextoClick);
    connect(BtnFechar, &QPushButton::clicked, this, &QDialog::reject);

    auto* layout = new QVBoxLayout(this);
    layout->addWidget(grupoBanco);
    layout->addWidget(grupoArquivo);
    auto* botoes = new QHBoxLayout;
    for (QPushButton* b : { BtnVisualizar, BT_ModoGrafico, BT_ImpModoTexto, BtnFechar })
        botoes->addWidget(b);
    layout->addLayout(botoes);
}

QString TF_Di_RetornoBanco::bancoEscolhido() const
{
    return CB_Portador->currentText().left(3);
}

void TF_Di_RetornoBanco::SpeedButton1Click()
{
    const QString arquivo = Escolhe_Arquivo(
        { QStringLiteral("Selecionar arquivo retorno do banco"), Pasta_Do_Executavel(QStringLiteral("Retorno")),
            QStringLiteral("*.RET (Retorno banco Bradesco)|*.RET|*.TXT (Retorno banco Safra)|*.TXT"), {} });
    // An empty answer, or a name that is no existing file, leaves the path already in the field as
    // it was.
    if (!arquivo.isEmpty() && QFileInfo(arquivo).isFile())
        C_Path->setText(arquivo);
}

void TF_Di_RetornoBanco::BT_ModoTextoClick()
{
    Escolhe_Layout_Impressao(QStringLiteral("Caixa"), QStringLiteral("Imprimir"), QStringLiteral("O que deseja fazer?"),
        false, true, QStringLiteral("&Imprimir - F12"), QStringLiteral("&Visualizar - F8"));
    // The answer is read from the shared print state, so this must follow the dialog call.
    // Cancelling leaves here before any return file is read.
    const QString acao = impressaoCorrente().sAcaoImpressao;
    if (acao == QLatin1String("CANCELAR"))
        return;
    std::optional<RelatorioTexto> relatorio = retorno::Compoe_Relatorio_Retorno(bancoEscolhido(), C_Path->text());
    if (!relatorio)
        return;
    // Any action other than CANCELAR and IMPRIMIR ends in the preview.
    if (acao == QLatin1String("IMPRIMIR"))
        saidaRelatorioTexto().imprimir(*relatorio);
    else
        saidaRelatorioTexto().visualizar(*relatorio);
}

bool TF_Di_RetornoBanco::teclasProprias(QKeyEvent* evento)
{
    switch (evento->key()) {
    case Qt::Key_Escape:
        reject();
        return true;
    case Qt::Key_F7:
        BT_ModoTextoClick();
        return true;
    // The keys named on the two disabled buttons: they start nothing here but are still reported
    // as handled.
    case Qt::Key_F8:
    case Qt::Key_F12:
        return true;
    case Qt::Key_F:
        // Only Ctrl+F opens the product consultation; a plain F is reported as not handled, since
        // it is also a letter of a path.
        if (evento->modifiers() & Qt::ControlModifier) {
            Abre_Consulta_Produtos();
            return true;
        }
        return false;
    default:
        return false;
    }
}

void registrarRelatorioRetornoBanco(const std::function<void(const QString&, std::function<void()>)>& registrar)
{
    registrar(QStringLiteral("TF_Di_RetornoBanco"), [] {
        // Built anew for each call and destroyed once exec returns, so the bank and path of an
        // earlier run are not kept.
        TF_Di_RetornoBanco tela;
        tela.exec();
    });
}

} // namespace pellurix
