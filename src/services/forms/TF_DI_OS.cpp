/*
 * Prints one service order or writes it to a file, either from the dialog's buttons and keys or
 * from Exporta_OS_Email, which never shows the dialog. The output methods go through saida, which
 * asks Identifica_Documento for the order, calls Imprime_OS_Grafico in the requested mode and
 * keeps the file name and the printed identity. m_candidatos holds the orders that fit a number
 * and is filled by Posiciona_Documento from a key or by a search on the number typed in C_Chave.
 * Without a user to type or choose, Posiciona_Documento has to run before an output.
 */
#include "services/forms/TF_DI_OS.h"

#include "services/DadosImpressaoOS.h"
#include "services/forms/ImpressaoGraficaOS.h"
#include "shared/forms/ConsultasCadastros.h"
#include "shared/impressoras/Impressoras.h"
#include "shared/mensagens/ExibeMsg.h"
#include "shared/texto/Texto.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTableWidget>
#include <QVBoxLayout>

namespace pellurix {

TF_DI_OS::TF_DI_OS(QWidget* pai)
    : FormularioBase(QStringLiteral("F_DI_OS"), QStringLiteral("DIALOGO_IMPRESSAO"), pai)
{
    setWindowTitle(QStringLiteral("F_DI_OS"));
    auto* layout = new QVBoxLayout(this);
    auto* linhaNumero = new QHBoxLayout;
    linhaNumero->addWidget(new QLabel(QStringLiteral("Número O.S."), this));
    C_Chave = new QLineEdit(this);
    C_Chave->setObjectName(QStringLiteral("C_Chave"));
    linhaNumero->addWidget(C_Chave);
    layout->addLayout(linhaNumero);

    DBGrid_DocsVenda = new QTableWidget(0, 2, this);
    DBGrid_DocsVenda->setObjectName(QStringLiteral("DBGrid_DocsVenda"));
    DBGrid_DocsVenda->setHorizontalHeaderLabels({ QStringLiteral("Nr. Doc."), QStringLiteral("Tipo Doc.") });
    DBGrid_DocsVenda->setSelectionBehavior(QAbstractItemView::SelectRows);
    DBGrid_DocsVenda->setSelectionMode(QAbstractItemView::SingleSelection);
    DBGrid_DocsVenda->setEditTriggers(QAbstractItemView::NoEditTriggers);
    DBGrid_DocsVenda->verticalHeader()->hide();
    DBGrid_DocsVenda->hide();
    layout->addWidget(DBGrid_DocsVenda);

    auto* botoes = new QGridLayout;
    layout->addLayout(botoes);
    int posicao = 0;
    // Places the buttons four to a row in call order: position 5 falls in row 1, column 1. A null
    // action leaves the button without a slot; the close button is connected separately below.
    const auto botao = [this, botoes, &posicao](
                           const QString& nome, const QString& legenda, const QString& dica, void (TF_DI_OS::*acao)()) {
        auto* b = new QPushButton(legenda, this);
        b->setObjectName(nome);
        b->setToolTip(dica);
        botoes->addWidget(b, posicao / 4, posicao % 4);
        ++posicao;
        if (acao)
            connect(b, &QPushButton::clicked, this, acao);
        return b;
    };
    BtnVisualizar
        = botao(QStringLiteral("BtnVisualizar"), QStringLiteral("Visualizar F8"), {}, &TF_DI_OS::BtnVisualizarClick);
    BT_ModoGrafico = botao(QStringLiteral("BT_ModoGrafico"), QStringLiteral("Imprimir F12"),
        QStringLiteral("Imprimir Modo Gráfico - F12"), &TF_DI_OS::BT_ModoGraficoClick);
    BtnModoTexto = botao(QStringLiteral("BtnModoTexto"), QStringLiteral("Imprimir TXT"),
        QStringLiteral("Visualizar/Imprimir Modo Texto - F7"), nullptr);
    BtnFechar = botao(QStringLiteral("BtnFechar"), QStringLiteral("Fechar ESC"), {}, nullptr);
    connect(BtnFechar, &QPushButton::clicked, this, &QDialog::reject);
    // The file outputs are pressed by the callers in code (the e-mail screen, the lifecycle).
    BT_VisualizarPDF
        = botao(QStringLiteral("BT_VisualizarPDF"), QStringLiteral("Ver PDF"), {}, &TF_DI_OS::BT_VisualizarPDFClick);
    BT_VisualizarHTML
        = botao(QStringLiteral("BT_VisualizarHTML"), QStringLiteral("Ver HTML"), {}, &TF_DI_OS::BT_VisualizarHTMLClick);
    BtnVisualizarRTF
        = botao(QStringLiteral("BtnVisualizarRTF"), QStringLiteral("Ver RTF"), {}, &TF_DI_OS::BtnVisualizarRTFClick);
    BT_VisualizarXLS
        = botao(QStringLiteral("BT_VisualizarXLS"), QStringLiteral("HTML Excel"), {}, &TF_DI_OS::BT_VisualizarXLSClick);
    BT_VisualizarJPG
        = botao(QStringLiteral("BT_VisualizarJPG"), QStringLiteral("Ver JPG"), {}, &TF_DI_OS::BT_VisualizarJPGClick);
    // A disabled button ignores mouse, keyboard and click(), yet the method behind it still runs
    // when called directly, as Exporta_OS_Email does.
    for (QPushButton* b :
        { BtnModoTexto, BT_VisualizarPDF, BT_VisualizarHTML, BtnVisualizarRTF, BT_VisualizarXLS, BT_VisualizarJPG })
        b->setEnabled(false);
}

bool TF_DI_OS::Posiciona_Documento(int chave)
{
    // The list is emptied before loading, so an unknown key leaves no earlier candidate behind. On
    // success the order becomes the only candidate, and an output that follows can skip the search
    // by number.
    m_candidatos.clear();
    const std::optional<DadosImpressaoOS> dados = Carrega_Impressao_OS(chave);
    if (!dados)
        return false;
    TIDDocVenda documento;
    documento.TIPO_DOC = dados->tipoDoc;
    documento.NR_PED_ORC_OS = dados->numero;
    documento.CHAVE_TABELA = QString::number(chave);
    m_candidatos << documento;
    C_Chave->setText(documento.NR_PED_ORC_OS);
    return true;
}

TIDDocVenda TF_DI_OS::Identifica_Documento()
{
    const QString numero = aparar(C_Chave->text());
    // A single known candidate is reused while the field still shows its number; once the number
    // is edited, the comparison fails and the choice starts again.
    if (m_candidatos.size() == 1 && m_candidatos.first().NR_PED_ORC_OS == numero)
        return m_candidatos.first();
    // This serves the call made after a choice in the grid. The row counts only if its number
    // still equals the typed one, so a list from an earlier number is not used.
    const int escolhida = DBGrid_DocsVenda->currentRow();
    if (DBGrid_DocsVenda->isVisible() && m_candidatos.size() > 1 && escolhida >= 0 && escolhida < m_candidatos.size()
        && m_candidatos.at(escolhida).NR_PED_ORC_OS == numero)
        return m_candidatos.at(escolhida);
    m_candidatos = Documentos_OS_Com_Numero(numero);
    if (m_candidatos.size() == 1)
        return m_candidatos.first();
    if (m_candidatos.isEmpty()) {
        ExibeMsg(QStringLiteral("O Nr documento digitado não foi encontrado (") + numero
                + QStringLiteral(")|Digite ou consulte um Nr de documento válido."),
            QStringLiteral("NR DOCUMENTO"), MsgErro);
        // The empty identity tells saida to stop; the same value is returned below while the user
        // still has to choose.
        return {};
    }
    // Several documents share the number, so the grid shows their types to tell them apart. This
    // call outputs nothing; the user picks a row and starts the output again, which then returns
    // at the grid test above.
    DBGrid_DocsVenda->setRowCount(static_cast<int>(m_candidatos.size()));
    for (int i = 0; i < m_candidatos.size(); ++i) {
        DBGrid_DocsVenda->setItem(i, 0, new QTableWidgetItem(m_candidatos.at(i).NR_PED_ORC_OS));
        DBGrid_DocsVenda->setItem(i, 1, new QTableWidgetItem(m_candidatos.at(i).TIPO_DOC));
    }
    DBGrid_DocsVenda->show();
    ExibeMsg(QStringLiteral("Selecione o documento a ser Visualizado/Impresso."),
        QStringLiteral("VISUALIZAR/IMPRIMIR DOCUMENTO"), MsgAviso);
    DBGrid_DocsVenda->setFocus();
    return {};
}

void TF_DI_OS::saida(const QString& modo)
{
    const TIDDocVenda documento = Identifica_Documento();
    if (documento.NR_PED_ORC_OS.isEmpty())
        return;
    // Cleared before printing, so a failed output does not leave the previous file name behind;
    // m_impresso changes only on success.
    m_arquivo.clear();
    if (Imprime_OS_Grafico(documento.CHAVE_TABELA.toInt(), modo, &m_arquivo, Cds_Vendedor))
        m_impresso = documento;
}

void TF_DI_OS::BtnVisualizarClick()
{
    saida(QStringLiteral("TELA"));
}

void TF_DI_OS::BT_ModoGraficoClick()
{
    // Checked before the order is identified, so without an installed printer no search or choice
    // starts.
    if (Existe_Impressora_Instalada())
        saida(QStringLiteral("IMPRESSORA"));
}

void TF_DI_OS::BT_VisualizarPDFClick()
{
    saida(QStringLiteral("PDF"));
}

void TF_DI_OS::BT_VisualizarHTMLClick()
{
    saida(QStringLiteral("HTML"));
}

void TF_DI_OS::BtnVisualizarRTFClick()
{
    saida(QStringLiteral("RTF"));
}

void TF_DI_OS::BT_VisualizarXLSClick()
{
    saida(QStringLiteral("XLS"));
}

void TF_DI_OS::BT_VisualizarJPGClick()
{
    saida(QStringLiteral("JPG"));
}

bool TF_DI_OS::teclasProprias(QKeyEvent* evento)
{
    switch (evento->key()) {
    case Qt::Key_Escape:
        reject();
        return true;
    case Qt::Key_F7:
        return true; // the text print is the service-order screen's
    case Qt::Key_F8:
        BtnVisualizarClick();
        return true;
    case Qt::Key_F12:
        BT_ModoGraficoClick();
        return true;
    case Qt::Key_F:
        if (!(evento->modifiers() & Qt::ControlModifier))
            return false;
        Abre_Consulta_Produtos();
        return true;
    default:
        return false;
    }
}

bool Exporta_OS_Email(int chave, const QString& formato, QString* arquivoGerado)
{
    // The dialog is built only for its output methods and is destroyed on return, so the file name
    // must be copied out before then.
    TF_DI_OS impressao;
    if (!impressao.Posiciona_Documento(chave))
        return false;
    // A format such as pdf in small letters with outer blanks becomes PDF. A format not listed
    // below starts no output, so the file name stays empty and the result is false.
    const QString f = maiusculas(aparar(formato));
    if (f == QLatin1String("PDF"))
        impressao.BT_VisualizarPDFClick();
    else if (f == QLatin1String("RTF"))
        impressao.BtnVisualizarRTFClick();
    else if (f == QLatin1String("XLS"))
        impressao.BT_VisualizarXLSClick();
    else if (f == QLatin1String("JPG"))
        impressao.BT_VisualizarJPGClick();
    else if (f == QLatin1String("HTML"))
        impressao.BT_VisualizarHTMLClick();
    // The click methods return nothing, so the file name shows whether the output worked.
    if (impressao.arquivoGerado().isEmpty())
        return false;
    if (arquivoGerado)
        *arquivoGerado = impressao.arquivoGerado();
    return true;
}

} // namespace pellurix
