/*
 * Runs the screen that prints a code listing for a range of codes, with table, columns, captions
 * and messages all taken from a DefinicaoListagemServico. The constructor builds the two code
 * ranges and fills them with the table's lowest and highest codes. On output, atualiza checks the
 * edits, reads the rows into linhasAtuais and returns the title labels that the listing layouts
 * print. The definition is held by reference, so it must outlive the screen.
 */
#include "reports/services/forms/TF_DI_ListagemServico.h"

#include "shared/consultas/Consultas.h"
#include "shared/data/SqlGenerico.h"
#include "shared/impressao/RotinasRelatorioTexto.h"
#include "shared/mensagens/ExibeMsg.h"

#include <QComboBox>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

namespace pellurix::relatorios {

TF_DI_ListagemServico::TF_DI_ListagemServico(const DefinicaoListagemServico& definicao, QWidget* pai)
    : TelaRelatorio(definicao.tela.mid(3), definicao.legenda, definicao.tipoVisual, pai)
    , m_definicao(definicao)
{
    // The edits' object names are put together from this prefix: "ServOS" gives C_ServOS,
    // C_NomeServOS, C_ServOSFinal and C_NomeServOSFinal.
    const QString p = definicao.prefixoEdits;
    const auto edit = [this](const QString& nome) {
        auto* e = new QLineEdit(this);
        e->setObjectName(nome);
        return e;
    };
    codigoInicial = edit(QStringLiteral("C_") + p);
    nomeInicial = edit(QStringLiteral("C_Nome") + p);
    codigoFinal = edit(QStringLiteral("C_") + p + QStringLiteral("Final"));
    nomeFinal = edit(QStringLiteral("C_Nome") + p + QStringLiteral("Final"));
    // The buttons' names don't follow the prefix, so they are chosen by it; a prefix other than
    // "ServOS" takes the progress listing's names.
    const char* botaoInicial = p == QLatin1String("ServOS") ? "BtnServ" : "BtnAnda";
    const char* botaoFinal = p == QLatin1String("ServOS") ? "BtnServFinal" : "BtnAndaFinal";
    adicionaFaixa(0, definicao.rotuloInicial, codigoInicial, nomeInicial, botaoInicial);
    adicionaFaixa(1, definicao.rotuloFinal, codigoFinal, nomeFinal, botaoFinal);
    // The range opens on the whole table, so an untouched screen lists everything between the
    // lowest and the highest code.
    codigoInicial->setText(MostraCampo_Min(definicao.tabela, QStringLiteral("CODIGO")).trimmed());
    codigoFinal->setText(MostraCampo_Max(definicao.tabela, QStringLiteral("CODIGO")).trimmed());
    // Setting text from code doesn't emit editingFinished, so the names have to be looked up here.
    for (auto [codigo, nome] : { std::pair { codigoInicial, nomeInicial }, std::pair { codigoFinal, nomeFinal } })
        nome->setText(
            MostraCampo_Txt(definicao.tabela, QStringLiteral("CODIGO"), codigo->text(), definicao.colunaNome));
    listaLayouts(definicao.prefixoLayout);
    adicionaBotoes(QStringLiteral("Visualizar F8"), QStringLiteral("Impr M/Gráf."), QStringLiteral("Exportar"),
        QStringLiteral("Exp. PDF"), QStringLiteral("Fechar ESC"));
}

void TF_DI_ListagemServico::adicionaFaixa(
    int linha, const QString& rotulo, QLineEdit* codigo, QLineEdit* nome, const char* nomeBotao)
{
    auto* botao = new QPushButton(QStringLiteral("..."), this);
    botao->setObjectName(QString::fromLatin1(nomeBotao));
    // Without focus, a click on the button leaves the code edit active and doesn't fire its
    // editingFinished. Otherwise a "0" in the edit would open the look-up once on leaving and
    // again for the click.
    botao->setFocusPolicy(Qt::NoFocus);
    nome->setReadOnly(true);
    nome->setFocusPolicy(Qt::NoFocus);
    filtros->addWidget(new QLabel(rotulo, this), linha, 0);
    filtros->addWidget(codigo, linha, 1);
    filtros->addWidget(nome, linha, 2);
    filtros->addWidget(botao, linha, 3);
    // Shared by the button and the edit's handler. It captures the edits' pointers by value, since
    // the parameters are gone by the time it runs.
    const auto consulta = [this, codigo, nome] {
        const RespostaConsulta r = Abre_Consulta(
            PedidoConsulta { m_definicao.consulta, {}, { m_definicao.campoCodigo, m_definicao.campoNome } });
        // A look-up that is closed without a choice leaves code and name as they were.
        if (r.resultado != ResultadoOK)
            return;
        codigo->setText(r.campos.value(m_definicao.campoCodigo).toString().trimmed());
        nome->setText(r.campos.value(m_definicao.campoNome).toString().trimmed());
    };
    connect(botao, &QPushButton::clicked, this, consulta);
    // "0" (and on the progress listing an empty code) asks for the look-up when the edit is left.
    connect(codigo, &QLineEdit::editingFinished, this, [this, codigo, consulta] {
        const QString texto = codigo->text().trimmed();
        if (texto == QLatin1String("0") || (m_definicao.vazioAbreConsulta && texto.isEmpty()))
            consulta();
    });
}

bool TF_DI_ListagemServico::confereAntesDaSaida()
{
    const QString assunto = m_definicao.assunto;
    // Returns false so that each check can show its message, move the focus and leave in a single
    // return statement. The first failing check ends the method, so the user sees one message at a
    // time.
    const auto erro = [](const QString& texto, const QString& titulo, QWidget* foco) {
        ExibeMsg(texto, titulo, MsgErro);
        foco->setFocus();
        return false;
    };
    if (codigoInicial->text().trimmed().isEmpty())
        return erro(QStringLiteral("Preencha o código inicial do ") + assunto + QStringLiteral(". Campo obrigatário!"),
            m_definicao.tituloErroCodigo, codigoInicial);
    if (codigoFinal->text().trimmed().isEmpty())
        return erro(QStringLiteral("Preencha o código final do ") + assunto + QStringLiteral(". Campo obrigatário!"),
            m_definicao.tituloErroCodigo, codigoFinal);
    if (CB_NomeRelatorio->currentText().isEmpty())
        return erro(QStringLiteral("O nome do arq. de relatório de ") + assunto
                + QStringLiteral(" deve ser informado. Campo obrigatário!"),
            QStringLiteral("ERRO NOME RELATÓRIO"), CB_NomeRelatorio);
    return true;
}

std::optional<DadosLayout> TF_DI_ListagemServico::atualiza(SaidaRelatorio saida)
{
    const bool impressao = saida == SaidaRelatorio::Imprimir;
    // Printing skips the blank checks; preview and export stop here after the message has been
    // shown.
    if (!impressao && !confereAntesDaSaida())
        return std::nullopt;
    const auto consulta
        = Consulta_Listagem_Servico(m_definicao, codigoInicial->text().trimmed(), codigoFinal->text().trimmed());
    // With no statement to run, the output stops without a message from this method.
    if (!consulta)
        return std::nullopt;
    // The rows are stored in the member before the test for emptiness, so a search that finds
    // nothing also replaces the rows of the previous output.
    linhasAtuais = Le_Linhas(*consulta);
    if (linhasAtuais.vazia()) {
        ExibeMsg(m_definicao.nadaEncontrado, m_definicao.tituloNadaEncontrado, MsgErro);
        return std::nullopt;
    }
    const QString separador = impressao ? QStringLiteral(" - ") : QStringLiteral("  -  ");
    // The printed title may have its own wording for the final code; when the definition leaves
    // that empty, the ordinary one is used.
    const QString tituloFinal = impressao && !m_definicao.tituloFinalImpressao.isEmpty()
        ? m_definicao.tituloFinalImpressao
        : m_definicao.tituloFinal;
    DadosLayout dados;
    // A title reads as the definition's wording, the code, the separator and the name. The names
    // come from the read-only edits and are not looked up again.
    dados.rotulos.insert(QStringLiteral("ppTitulo1"),
        m_definicao.tituloInicial + codigoInicial->text().trimmed() + separador + nomeInicial->text());
    dados.rotulos.insert(
        QStringLiteral("ppTitulo2"), tituloFinal + codigoFinal->text().trimmed() + separador + nomeFinal->text());
    dados.rotulos.insert(QStringLiteral("RodapeQuorvan"), identificacaoRelatorios().sRodapeDesenvolvedor);
    return dados;
}

} // namespace pellurix::relatorios
