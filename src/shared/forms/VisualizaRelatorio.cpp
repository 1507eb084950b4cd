#include "shared/forms/VisualizaRelatorio.h"

#include "shared/impressao/ui/DocumentosCredito.h"
#include "shared/impressao/EscP.h"
#include "shared/impressao/ui/PreviaTexto.h"
#include "shared/impressao/ui/RelatorioBandas.h"
#include "shared/impressao/RotinasRelatorioTexto.h"
#include "shared/impressao/SaidaTexto.h"
#include "shared/impressoras/Impressoras.h"
#include "shared/mensagens/ExibeMsg.h"

#include <QPrintDialog>
#include <QPrintPreviewDialog>
#include <QPrinter>

namespace pellurix {

void Visualiza_Relatorio(const RelatorioBandas& relatorio, QWidget* pai)
{
    QPrinter impressora(QPrinter::HighResolution);
    const QString grafica = Retorna_Impressora_Grafica();
    if (!grafica.isEmpty())
        impressora.setPrinterName(grafica);
    impressora.setDocName(relatorio.titulo);
    QPrintPreviewDialog previa(&impressora, pai);
    previa.setWindowTitle(relatorio.titulo);
    QObject::connect(&previa, &QPrintPreviewDialog::paintRequested, &previa,
        [&relatorio](QPrinter* destino) { Desenha_Relatorio(relatorio, *destino); });
    previa.exec();
}

bool Imprime_Relatorio(const RelatorioBandas& relatorio, const QString& impressora, bool comDialogo, QWidget* pai)
{
    const QString nome = impressora.isEmpty() ? Retorna_Impressora_Grafica() : impressora;
    if (nome.isEmpty() && !comDialogo)
        return false;
    QPrinter destino(QPrinter::HighResolution);
    if (!nome.isEmpty())
        destino.setPrinterName(nome);
    destino.setDocName(relatorio.titulo);
    if (comDialogo) {
        QPrintDialog dialogo(&destino, pai);
        if (dialogo.exec() != QDialog::Accepted)
            return false;
    }
    return Desenha_Relatorio(relatorio, destino) > 0;
}

namespace {

class SaidaGrafica : public SaidaRelatorioGrafico {
public:
    void visualizar(const RelatorioBandas& relatorio) override { Visualiza_Relatorio(relatorio); }
    bool imprimir(const RelatorioBandas& relatorio) override { return Imprime_Relatorio(relatorio, {}, true); }
};

// Text reports: the preview draws the pages; printing asks for the printer and sends it the raw bytes.
class SaidaTextoMatricial : public SaidaRelatorioTexto {
public:
    bool visualizar(RelatorioTexto& relatorio) override
    {
        Visualiza_Relatorio(Relatorio_Texto_Em_Bandas(relatorio));
        return true;
    }
    bool imprimir(RelatorioTexto& relatorio) override
    {
        QPrinter escolha;
        const QString matricial = relatorio.impressora.isEmpty() ? Impressora_Atual() : relatorio.impressora;
        if (!matricial.isEmpty())
            escolha.setPrinterName(matricial);
        QPrintDialog dialogo(&escolha);
        if (dialogo.exec() != QDialog::Accepted)
            return false;
        relatorio.configuracao().copias = std::max(1, escolha.copyCount());
        const ResultadoSaida r = Envia_Fila_Impressao(Gera_EscP(relatorio), escolha.printerName(), relatorio.titulo);
        if (!r.ok)
            ExibeMsg(r.erro, QStringLiteral("ERRO IMPRESSAO"), MsgErro);
        return r.ok;
    }
};

} // namespace

void Instala_Saidas_Relatorios()
{
    definirSaidaRelatorioGrafico(std::make_unique<SaidaGrafica>());
    definirSaidaRelatorioTexto(std::make_unique<SaidaTextoMatricial>());
}

} // namespace pellurix
