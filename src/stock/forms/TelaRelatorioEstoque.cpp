/*
 * Runs the output path shared by the stock report screens. A button or key reaches Visualizar,
 * Imprimir or Exportar, which asks the derived screen's monta for the laid-out report and then
 * sends it to the preview, the printer or a file. When monta gives nothing the output ends without
 * a word here, so the explanation has to come from monta itself. The derived screen adds its
 * filters and buttons and calls listaLayouts, as the constructor leaves the layout list empty.
 */
#include "stock/forms/TelaRelatorioEstoque.h"

#include "config/forms/TF_ImpressPreferencial.h"
#include "email/forms/TF_DI_RelEmail.h"
#include "platform/Caminhos.h"
#include "shared/core/Sessao.h"
#include "shared/impressao/ui/DocumentosCredito.h"
#include "shared/impressoras/Impressoras.h"
#include "shared/mensagens/ExibeMsg.h"
#include "shared/sistema/AbreArquivo.h"
#include "stock/forms/LayoutsEstoque.h"

#include <QComboBox>
#include <QFileInfo>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace pellurix::estoque {

TelaRelatorioEstoque::TelaRelatorioEstoque(const QString& nome, const QString& legenda, QWidget* pai)
    : FormularioBase(nome, QStringLiteral("DIALOGO_IMPRESSAO"), pai)
{
    setWindowTitle(legenda);
    auto* raiz = new QVBoxLayout(this);
    filtros = new QGridLayout;
    // Taken in while still empty, so rows that a derived screen adds later still appear above the
    // layout choice.
    raiz->addLayout(filtros);
    auto* escolha = new QHBoxLayout;
    C_NomeRelatorio = new QComboBox(this);
    C_NomeRelatorio->setObjectName(QStringLiteral("C_NomeRelatorio"));
    escolha->addWidget(new QLabel(QStringLiteral("Nome do Relatório"), this));
    escolha->addWidget(C_NomeRelatorio, 1);
    raiz->addLayout(escolha);
    enviarEmail = [](const email::PedidoEmailRelatorio& pedido) { Abre_Email_Relatorio(pedido); };
}

void TelaRelatorioEstoque::listaLayouts(const QString& prefixo)
{
    Registra_Layouts_Estoque();
    // Clearing first lets a second call replace the list; filling an empty combo box then makes
    // its first item current.
    C_NomeRelatorio->clear();
    C_NomeRelatorio->addItems(relatorios::Layouts_Do_Prefixo(prefixo));
}

QString TelaRelatorioEstoque::nomeLayout() const
{
    return C_NomeRelatorio->currentText();
}

void TelaRelatorioEstoque::adicionaFiltroFilial(
    int linha, const QString& legenda, QLineEdit* codigo, QLineEdit* nome, QPushButton* consulta, NomeDaFilial qual)
{
    filtros->addWidget(new QLabel(legenda, this), linha, 0);
    filtros->addWidget(codigo, linha, 1);
    filtros->addWidget(nome, linha, 2);
    filtros->addWidget(consulta, linha, 3);
    Liga_Campo_Filial(this, codigo, nome, qual);
    aoEnterNoCampo(codigo, [codigo, nome, qual] { Consulta_Filial_Se_Preciso(codigo, nome, qual); });
    connect(consulta, &QPushButton::clicked, this, [codigo, nome, qual] {
        // With the code emptied, the call made for Enter finds no valid branch and opens the
        // look-up.
        codigo->clear();
        Consulta_Filial_Se_Preciso(codigo, nome, qual);
    });
}

void TelaRelatorioEstoque::adicionaBotoes(
    const QString& legendaVisualizar, const QString& legendaExportar, const QString& legendaPdf)
{
    auto* linha = new QHBoxLayout;
    auto* visualizar = new QPushButton(legendaVisualizar, this);
    visualizar->setObjectName(QStringLiteral("BtnVisualizar"));
    auto* imprimir = new QPushButton(QStringLiteral("Imprimir F12"), this);
    imprimir->setObjectName(QStringLiteral("BtnImprimir"));
    auto* exportar = new QPushButton(legendaExportar, this);
    exportar->setObjectName(QStringLiteral("BtnExportar"));
    auto* pdf = new QPushButton(legendaPdf, this);
    pdf->setObjectName(QStringLiteral("BtnPDF"));
    auto* fechar = new QPushButton(QStringLiteral("Fechar ESC"), this);
    fechar->setObjectName(QStringLiteral("BtnFechar"));
    for (QPushButton* b : { visualizar, imprimir, exportar, pdf, fechar })
        linha->addWidget(b);
    // The cast holds because the constructor installs a QVBoxLayout; the row goes to the bottom,
    // under whatever was added before.
    static_cast<QVBoxLayout*>(layout())->addLayout(linha);
    connect(visualizar, &QPushButton::clicked, this, &TelaRelatorioEstoque::Visualizar);
    connect(imprimir, &QPushButton::clicked, this, &TelaRelatorioEstoque::Imprimir);
    connect(exportar, &QPushButton::clicked, this, [this] { Exportar(FormatoExportacao::XLS); });
    connect(pdf, &QPushButton::clicked, this, [this] { Exportar(FormatoExportacao::PDF); });
    connect(fechar, &QPushButton::clicked, this, &QDialog::reject);
}

// Answers false even after a printer was picked in the window, so the operator has to ask for the
// output again.
bool TelaRelatorioEstoque::impressoraPronta()
{
    if (!Retorna_Impressora_Grafica().isEmpty())
        return true;
    ExibeMsg(QStringLiteral("Nenhuma impressora preferencial foi definida, por favor selecione uma impressora!"),
        QStringLiteral("Configuração do Sistema"), MsgInformacao);
    TF_ImpressPreferencial tela(this);
    tela.exec();
    return false;
}

void TelaRelatorioEstoque::Visualizar()
{
    // Tested before monta, so a refused preview selects nothing and leaves no audit line.
    if (exigeImpressora(SaidaRelatorio::Visualizar) && !impressoraPronta())
        return;
    if (const auto relatorio = monta(SaidaRelatorio::Visualizar))
        Saida_Documento_Grafico(*relatorio, QStringLiteral("TELA"), relatorio->titulo);
}

void TelaRelatorioEstoque::Imprimir()
{
    if (exigeImpressora(SaidaRelatorio::Imprimir) && !impressoraPronta())
        return;
    if (!Existe_Impressora_Instalada())
        return;
    if (const auto relatorio = monta(SaidaRelatorio::Imprimir))
        Saida_Documento_Grafico(*relatorio, QStringLiteral("IMPRESSORA"), relatorio->titulo);
}

void TelaRelatorioEstoque::Exportar(FormatoExportacao formato)
{
    // Emptied first, so an export that ends early, at any of the returns below, does not leave the
    // previous path behind.
    m_arquivoExportado.clear();
    const auto relatorio = monta(SaidaRelatorio::Exportar);
    if (!relatorio)
        return;
    // The folder name is appended directly, so sPastaSistema must end with a separator: "/tmp/x/"
    // gives "/tmp/x/Matriz\".
    const QString pasta = sessao().sPastaSistema + QStringLiteral("Matriz\\");
    const QString arquivo = plataforma::caminhoLocal(pasta + arquivoExportacao(formato));
    if (QFileInfo::exists(arquivo) && !substituiArquivo(arquivo))
        return;
    // The write is tried only if the folders could be created; either failure gives the same
    // message.
    if (!plataforma::criarPastas(pasta) || !Exporta_Relatorio(*relatorio, formato, arquivo)) {
        ExibeMsg(QStringLiteral("Não foi possível gravar o arquivo ") + arquivo + QLatin1Char('.'),
            QStringLiteral("EXPORTAR RELATÓRIO"), MsgErro);
        return;
    }
    // Set only after the write succeeded and before the later steps, which ask about opening, call
    // arquivoGerado and then hand over the e-mail request.
    m_arquivoExportado = arquivo;
    if (perguntaAbrirArquivo())
        Pergunta_Abrir_Arquivo(arquivo);
    arquivoGerado(arquivo, formato);
    if (enviarEmail)
        enviarEmail(pedidoEmail(arquivo));
}

// Returns true for a key it has dealt with; false leaves the key to the caller.
bool TelaRelatorioEstoque::teclasProprias(QKeyEvent* evento)
{
    switch (evento->key()) {
    case Qt::Key_F8:
        Visualizar();
        return true;
    case Qt::Key_F12:
        Imprimir();
        return true;
    case Qt::Key_Escape:
        reject();
        return true;
    default:
        return false;
    }
}

} // namespace pellurix::estoque
