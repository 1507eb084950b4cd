/*
 * Previews and prints reports, graphic ones by drawing them on a printer, text ones as raw bytes.
 * Visualiza_Relatorio runs a modal window that draws through Desenha_Relatorio, the same routine
 * Imprime_Relatorio uses for paper. The window's print button either draws the report or calls the
 * function in the options, which is how a text report gets its own route through Gera_EscP and the
 * print queue. Instala_Saidas_Relatorios registers the two adapters that offer these paths. A
 * report must stay alive while its window is open, since the window holds only a reference.
 */
#include "shared/forms/VisualizaRelatorio.h"

#include "shared/impressao/EscP.h"
#include "shared/impressao/RotinasRelatorioTexto.h"
#include "shared/impressao/SaidaTexto.h"
#include "shared/impressao/ui/DocumentosCredito.h"
#include "shared/impressao/ui/PreviaTexto.h"
#include "shared/impressao/ui/RelatorioBandas.h"
#include "shared/impressoras/Impressoras.h"
#include "shared/mensagens/ExibeMsg.h"

#include <QAction>
#include <QApplication>
#include <QDialog>
#include <QLabel>
#include <QPrintDialog>
#include <QPrintPreviewWidget>
#include <QPrinter>
#include <QScreen>
#include <QToolBar>
#include <QVBoxLayout>

namespace pellurix {

namespace {

// The preview window: Qt's page view with the system's own tool bar, so that its print button can be
// disabled and can print the way the report prints (raw bytes for a text report).
class TF_Visualizador : public QDialog {
public:
    TF_Visualizador(const RelatorioBandas& relatorio, const OpcoesVisualizacao& opcoes, QWidget* pai)
        : QDialog(pai)
        , m_relatorio(relatorio)
        , m_opcoes(opcoes)
        , m_impressora(QPrinter::HighResolution)
    {
        setObjectName(QStringLiteral("F_Visualizador"));
        setWindowTitle(relatorio.titulo);
        setWindowFlags(windowFlags() | Qt::WindowMaximizeButtonHint);
        const QString grafica = Retorna_Impressora_Grafica();
        if (!grafica.isEmpty())
            m_impressora.setPrinterName(grafica);
        // Without any printer the pages are still drawn: the preview paints on a PDF page of the same size.
        if (!m_impressora.isValid())
            m_impressora.setOutputFormat(QPrinter::PdfFormat);
        m_impressora.setDocName(relatorio.titulo);
        // Full page puts the drawing origin at the paper's corner instead of the printable area's.
        m_impressora.setFullPage(true);

        auto* barra = new QToolBar(this);
        m_paginas = new QPrintPreviewWidget(&m_impressora, this);
        // The widget asks for the pages whenever it rebuilds the preview, so the drawing may run
        // more than once for one window.
        connect(m_paginas, &QPrintPreviewWidget::paintRequested, this,
            [this](QPrinter* destino) { Desenha_Relatorio(m_relatorio, *destino); });
        const auto botao = [this, barra](const QString& nome, const QString& legenda, const QKeySequence& tecla,
                               const std::function<void()>& acao) {
            QAction* a = barra->addAction(legenda);
            a->setObjectName(nome);
            // An empty key, as for the two fit buttons, leaves the action without a shortcut or a
            // tooltip naming one.
            if (!tecla.isEmpty()) {
                a->setShortcut(tecla);
                a->setToolTip(legenda + QStringLiteral(" - ") + tecla.toString());
            }
            connect(a, &QAction::triggered, this, acao);
            return a;
        };
        botao(QStringLiteral("b_primeira"), QStringLiteral("|<"), QKeySequence(Qt::Key_Home),
            [this] { m_paginas->setCurrentPage(1); });
        botao(QStringLiteral("b_anterior"), QStringLiteral("<"), QKeySequence(Qt::Key_PageUp),
            [this] { m_paginas->setCurrentPage(m_paginas->currentPage() - 1); });
        m_pagina = new QLabel(this);
        barra->addWidget(m_pagina);
        botao(QStringLiteral("b_proxima"), QStringLiteral(">"), QKeySequence(Qt::Key_PageDown),
            [this] { m_paginas->setCurrentPage(m_paginas->currentPage() + 1); });
        botao(QStringLiteral("b_ultima"), QStringLiteral(">|"), QKeySequence(Qt::Key_End),
            [this] { m_paginas->setCurrentPage(m_paginas->pageCount()); });
        barra->addSeparator();
        botao(QStringLiteral("b_aumentar"), QStringLiteral("Zoom +"), QKeySequence(Qt::Key_Plus),
            [this] { m_paginas->zoomIn(); });
        botao(QStringLiteral("b_diminuir"), QStringLiteral("Zoom -"), QKeySequence(Qt::Key_Minus),
            [this] { m_paginas->zoomOut(); });
        botao(
            QStringLiteral("b_largura"), QStringLiteral("Largura da página"), {}, [this] { m_paginas->fitToWidth(); });
        botao(QStringLiteral("b_inteira"), QStringLiteral("Página inteira"), {}, [this] { m_paginas->fitInView(); });
        barra->addSeparator();
        m_imprimir = botao(QStringLiteral("b_imprimir"), QStringLiteral("Imprimir"), QKeySequence(Qt::Key_F12),
            [this] { imprimir(); });
        // Disabling the action silences F12 as well, since the shortcut belongs to it.
        m_imprimir->setEnabled(opcoes.impressaoPermitida);
        botao(QStringLiteral("b_fechar"), QStringLiteral("Fechar"), QKeySequence(Qt::Key_Escape), [this] { reject(); });

        auto* layout = new QVBoxLayout(this);
        layout->setContentsMargins(0, 0, 0, 0);
        layout->addWidget(barra);
        layout->addWidget(m_paginas, 1);
        connect(m_paginas, &QPrintPreviewWidget::previewChanged, this, [this] { mostraPagina(); });
        // Sizes by the parent's screen, or the primary one without a parent: a usable area of 1366
        // x 728 gives 1092 x 655, integer division cutting the rest.
        const QRect tela = pai && pai->screen() ? pai->screen()->availableGeometry()
                                                : QGuiApplication::primaryScreen()->availableGeometry();
        resize(tela.width() * 4 / 5, tela.height() * 9 / 10);
    }

    QAction* botaoImprimir() const { return m_imprimir; }

private:
    void mostraPagina()
    {
        m_pagina->setText(QStringLiteral(" %1 de %2 ").arg(m_paginas->currentPage()).arg(m_paginas->pageCount()));
    }

    void imprimir()
    {
        if (!m_imprimir->isEnabled())
            return;
        // The options' function, when set, replaces the drawing. The window closes only after a
        // successful print, so a cancelled print dialog returns the user to the preview.
        const bool impresso = m_opcoes.imprimir ? m_opcoes.imprimir() : Imprime_Relatorio(m_relatorio, {}, true, this);
        if (impresso)
            accept();
    }

    const RelatorioBandas& m_relatorio;
    OpcoesVisualizacao m_opcoes;
    QPrinter m_impressora;
    QPrintPreviewWidget* m_paginas = nullptr;
    QLabel* m_pagina = nullptr;
    QAction* m_imprimir = nullptr;
};

} // namespace

void Visualiza_Relatorio(const RelatorioBandas& relatorio, QWidget* pai, const OpcoesVisualizacao& opcoes)
{
    // exec blocks until the window closes, so even a temporary report passed by the caller
    // outlives its use.
    TF_Visualizador visualizador(relatorio, opcoes, pai ? pai : QApplication::activeWindow());
    visualizador.exec();
}

bool Imprime_Relatorio(const RelatorioBandas& relatorio, const QString& impressora, bool comDialogo, QWidget* pai)
{
    const QString nome = impressora.isEmpty() ? Retorna_Impressora_Grafica() : impressora;
    // Without a name the user can still choose a printer in the dialog; with neither there is
    // nothing to print on.
    if (nome.isEmpty() && !comDialogo)
        return false;
    QPrinter destino(QPrinter::HighResolution);
    if (!nome.isEmpty())
        destino.setPrinterName(nome);
    destino.setDocName(relatorio.titulo);
    if (comDialogo) {
        // The dialog writes its choices into `destino`, so a printer picked there replaces the
        // name set above. Cancelling answers false, like a failure.
        QPrintDialog dialogo(&destino, pai);
        if (dialogo.exec() != QDialog::Accepted)
            return false;
    }
    // A drawing result of 0 counts as not printed.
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
    // The preview shows bands made from the text, while its print button goes to imprimir with the
    // original report. Capturing that report by reference works because the preview has closed
    // before this returns. The answer is true whether or not anything was printed.
    bool visualizar(RelatorioTexto& relatorio) override
    {
        OpcoesVisualizacao opcoes;
        opcoes.impressaoPermitida = !relatorio.impressaoBloqueada;
        opcoes.imprimir = [this, &relatorio] { return imprimir(relatorio); };
        Visualiza_Relatorio(Relatorio_Texto_Em_Bandas(relatorio), nullptr, opcoes);
        return true;
    }
    bool imprimir(RelatorioTexto& relatorio) override
    {
        QPrinter escolha;
        // The report's own printer comes first, then the current one; either only preselects the
        // dialog, and the printer accepted there is what gets the bytes.
        const QString matricial = relatorio.impressora.isEmpty() ? Impressora_Atual() : relatorio.impressora;
        if (!matricial.isEmpty())
            escolha.setPrinterName(matricial);
        QPrintDialog dialogo(&escolha);
        if (dialogo.exec() != QDialog::Accepted)
            return false;
        // Stored before Gera_EscP receives the report, and never below 1, whatever count the
        // printer object gives.
        relatorio.configuracao().copias = std::max(1, escolha.copyCount());
        const ResultadoSaida r = Envia_Fila_Impressao(Gera_EscP(relatorio), escolha.printerName(), relatorio.titulo);
        // Only a failed send shows a message; a cancelled dialog has already returned false
        // silently.
        if (!r.ok)
            ExibeMsg(r.erro, QStringLiteral("ERRO IMPRESSAO"), MsgErro);
        return r.ok;
    }
};

} // namespace

void Instala_Saidas_Relatorios()
{
    // Ownership of both adapters passes to the functions that register them.
    definirSaidaRelatorioGrafico(std::make_unique<SaidaGrafica>());
    definirSaidaRelatorioTexto(std::make_unique<SaidaTextoMatricial>());
}

} // namespace pellurix
