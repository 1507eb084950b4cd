// The purchase mirror from the purchase screen: previewed for printing, or written to Matriz as PDF or
// spreadsheet and offered for opening and e-mailing.
#include "email/forms/AberturaEmail.h"
#include "platform/Caminhos.h"
#include "purchases/EspelhoCompra.h"
#include "purchases/forms/EspelhoCompraRelatorio.h"
#include "purchases/forms/TF_Compras_novo.h"
#include "reports/frame/forms/CatalogoLayouts.h"
#include "shared/core/Sessao.h"
#include "shared/impressao/ui/ExportaRelatorio.h"
#include "shared/impressao/ui/ImpressaoRelatorios.h"
#include "shared/impressoras/Impressoras.h"
#include "shared/mensagens/ExibeMsg.h"
#include "shared/sistema/AbreArquivo.h"
#include "shared/texto/Texto.h"

#include <QDir>
#include <QLineEdit>

namespace pellurix::compras {

// Turns the purchase number on the screen into a report and sends it to the preview or to a file.
// Each mode first closes the edit panel and needs a number and its data; a missing one ends the
// routine with a message. The preview also needs a graphic printer, which is checked before any
// data is loaded. The file modes write to the Matriz folder, then offer to open the file and pass
// the report on for e-mail.
void TF_Compras_novo::Imprime_Espelho(ModoEspelho modo)
{
    FechaPainelEdicao();
    const QString numero = Somente_Digitos(C_NrCompra->text());
    if (numero.isEmpty()) {
        ExibeMsg(QStringLiteral("Você deve primeiro consultar uma NF"), QStringLiteral("ESPELHO"), MsgInformacao);
        return;
    }
    OpcoesImpressao opcoes;
    if (modo == ModoEspelho::Preview) {
        // A file needs no printer; the preview prints.
        opcoes.impressora = Retorna_Impressora_Grafica();
        if (opcoes.impressora.isEmpty()) {
            ExibeMsg(
                QStringLiteral("Nenhuma impressora preferencial foi definida, por favor selecione uma impressora!"),
                QStringLiteral("Configuração do Sistema"), MsgInformacao);
            return;
        }
    }
    // Only the number is passed on, not m_doc, so the report is built from what this lookup
    // returns for it.
    const std::optional<DadosEspelho> dados = Dados_Espelho_Compra(numero.toLongLong());
    if (!dados) {
        ExibeMsg(QStringLiteral("Nenhum registro encontrato para compra nr ") + numero,
            QStringLiteral("ESPELHO COMPRA"), MsgErro);
        return;
    }
    // The layouts must be in the catalogue before one is asked for by name.
    Registra_Layouts_Espelho();
    const RelatorioBandas relatorio = relatorios::Monta_Layout_Documento(Layout_Espelho(*dados), *dados);
    if (modo == ModoEspelho::Preview) {
        opcoes.visualizar = true;
        opcoes.dialogo = true;
        opcoes.tituloJob = relatorio.titulo;
        destinoImpressao().imprimir({ relatorio }, opcoes);
        return;
    }
    const bool pdf = modo == ModoEspelho::PDF;
    const QString pasta = plataforma::caminhoLocal(sessao().sPastaSistema + QStringLiteral("Matriz"));
    QDir().mkpath(pasta);
    // The names are fixed, so each export of a format goes to the same path.
    const QString arquivo = pasta + QLatin1Char('/')
        + (pdf ? QStringLiteral("EspelhoCompras.pdf") : QStringLiteral("EspelhoCompras.xls"));
    if (!Exporta_Relatorio(relatorio, pdf ? FormatoExportacao::PDF : FormatoExportacao::XLS, arquivo)) {
        ExibeMsg(
            QStringLiteral("Não foi possível gravar o arquivo ") + arquivo, QStringLiteral("ESPELHO COMPRA"), MsgErro);
        return;
    }
    Pergunta_Abrir_Arquivo(arquivo);
    Envia_Email_Relatorio(relatorio, relatorio.titulo);
}

} // namespace pellurix::compras
