/*
 * Outputs one document by its key: loads the data, builds the page content with the configuration,
 * lays it out through the report catalogue and hands the report to the output routine for the
 * requested mode. The document and printer checks come first, so a failed one ends the run before
 * any layout work. For a remote installation a PDF copy is made from the same report before the
 * normal output, and its outcome does not affect the returned value.
 */
#include "services/forms/ImpressaoGraficaOS.h"

#include "platform/Caminhos.h"
#include "reports/frame/forms/CatalogoLayouts.h"
#include "services/GraficoOS.h"
#include "services/forms/RelatorioGraficoOS.h"
#include "shared/core/Sessao.h"
#include "shared/impressao/ImpressaoRemota.h"
#include "shared/impressao/ui/DocumentosCredito.h"
#include "shared/impressao/ui/RelatorioBandas.h"
#include "shared/impressoras/Impressoras.h"
#include "shared/mensagens/ExibeMsg.h"
#include "shared/texto/Texto.h"
#include "shared/vendas/ValoresDocumento.h"
#include "shell/menu/forms/ComandosMenu.h"

#include <QFileInfo>
#include <QImageReader>

namespace pellurix {

namespace {

bool remota(const QString& modo)
{
    return (modo == QLatin1String("TELA") || modo == QLatin1String("IMPRESSORA"))
        && sessao().sInstalacaoRemota == QLatin1String("OK") && sessao().bImpressaoRemota;
}

// The copy for the remote-printing service; whatever happens here is told and the output goes on.
void copiaRemota(const RelatorioBandas& relatorio, const DadosImpressaoOS& d)
{
    const QString cliente = aparar(d.cliente);
    const QString arquivo
        = Arquivo_Impressao_Remota_Documento(d.numero, cliente, d.totalLiquido, QStringLiteral(".PDF"));
    // The folder has to exist before the PDF is written into it.
    plataforma::criarPastas(sessao().sPastaSistema + QStringLiteral("pdf\\"));
    // A failed write is not an early exit: the flag is passed on so that the closing step learns
    // of it.
    const bool gravou = Gera_PDF_Relatorio(relatorio, plataforma::caminhoLocal(arquivo));
    Conclui_Impressao_Remota(gravou, arquivo, QStringLiteral("OS"), d.numero, d.totalLiquido, cliente);
}

QImage logo()
{
    const QString arquivo = plataforma::caminhoLocal(sessao().sPastaSistema + QStringLiteral("Dados\\Logo_Os.bmp"));
    // Without the file a null image is returned, and the page heading then leaves the logo's place
    // empty.
    return QFileInfo::exists(arquivo) ? QImageReader(arquivo).read() : QImage();
}

} // namespace

bool Imprime_OS_Grafico(int chave, const QString& modoSaida, QString* arquivoGerado, const VendedorOS& vendedor)
{
    // The mode is normalised once here because the later comparisons are exact and in capitals.
    const QString modo = maiusculas(aparar(modoSaida));
    const std::optional<DadosImpressaoOS> dados = Carrega_Impressao_OS(chave);
    if (!dados || dados->numero.isEmpty()) {
        ExibeMsg(QStringLiteral("Nenhum lançamento foi encontrado."), QStringLiteral("Visualização / Impressão O.S."),
            MsgErro);
        return false;
    }
    // A preview or the e-mail's file needs no printer.
    if (Saida_Vai_Para_Impressora(modo) && Retorna_Impressora_Grafica().isEmpty()) {
        ExibeMsg(QStringLiteral("Nenhuma impressora preferencial foi definida, por favor selecione uma impressora!"),
            QStringLiteral("Configuração do Sistema"), MsgInformacao);
        Executa_Comando_Menu(QStringLiteral("MI_ImpPreferencial"));
        return false;
    }
    const ConfigGraficoOS config = Le_Config_Grafico_OS();
    const ConteudoGraficoOS conteudo = Monta_Grafico_OS(*dados, config);
    // The layout must be in the catalogue before it is asked for by name just below; repeated
    // calls register nothing more.
    Registra_Layout_Grafico_OS();
    const RelatorioBandas relatorio
        = relatorios::Monta_Layout_Documento(kLayoutGraficoOS, conteudo, config, vendedor, logo());
    if (remota(modo))
        copiaRemota(relatorio, *dados);
    return Saida_Documento_Grafico(relatorio, modo, QStringLiteral("OS_") + dados->numero, arquivoGerado);
}

Decimal FxVrDescontoPerc(const QString& chave, const Decimal& percentual)
{
    return Calcula_Percentual_Venda(chave, percentual);
}

} // namespace pellurix
