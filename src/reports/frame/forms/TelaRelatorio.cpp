/*
 * Carries a report screen from its filters to a preview, a printout or an exported file. The three
 * outputs share one path: the chosen layout is found, the derived screen reads its rows, the
 * printer is checked where needed, and the layout turns the rows into bands. Those bands read the
 * rows from a member of the screen while they are drawn, so the rows must stay untouched until the
 * output call returns. Derived screens build their filters, layout list and buttons with the
 * helpers here and adjust the steps through the virtual methods.
 */
#include "reports/frame/forms/TelaRelatorio.h"

#include "config/forms/TF_ImpressPreferencial.h"
#include "email/forms/TF_DI_RelEmail.h"
#include "platform/Caminhos.h"
#include "shared/consultas/Consultas.h"
#include "shared/core/Sessao.h"
#include "shared/data/SqlGenerico.h"
#include "shared/forms/ConsultasCadastros.h"
#include "shared/forms/PaginaRolavel.h"
#include "shared/impressao/ui/DocumentosCredito.h"
#include "shared/impressoras/Impressoras.h"
#include "shared/mensagens/ExibeMsg.h"
#include "shared/sistema/AbreArquivo.h"

#include <QComboBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace pellurix::relatorios {

TelaRelatorio::TelaRelatorio(const QString& nome, const QString& legenda, const QString& tipo, QWidget* pai)
    : FormularioBase(nome, tipo, pai)
{
    setWindowTitle(legenda);
    auto* raiz = new QVBoxLayout(this);
    // The filters scroll on a screen too short for a report's many of them; the name and buttons stay in view.
    auto* pnFiltros = new QWidget(this);
    pnFiltros->setObjectName(QStringLiteral("pnFiltros"));
    filtros = new QGridLayout(pnFiltros);
    filtros->setContentsMargins(0, 0, 0, 0);
    raiz->addWidget(Pagina_Rolavel(pnFiltros), 1);
    auto* escolha = new QHBoxLayout;
    CB_NomeRelatorio = new QComboBox(this);
    CB_NomeRelatorio->setObjectName(QStringLiteral("CB_NomeRelatorio"));
    escolha->addWidget(new QLabel(QStringLiteral("Nome do Relatório"), this));
    escolha->addWidget(CB_NomeRelatorio, 1);
    raiz->addLayout(escolha);
    // This is only the default: a caller may put another function here, or an empty one, which
    // makes an export end without the e-mail step.
    enviarEmail = [](const email::PedidoEmailRelatorio& pedido) { Abre_Email_Relatorio(pedido); };
}

void TelaRelatorio::listaLayouts(const QString& prefixo)
{
    CB_NomeRelatorio->clear();
    CB_NomeRelatorio->addItems(Layouts_Do_Prefixo(prefixo));
    // With no layout for the prefix nothing is selected, the current text is empty, and the next
    // output stops in layoutEscolhido with a message.
    CB_NomeRelatorio->setCurrentIndex(CB_NomeRelatorio->count() > 0 ? 0 : -1);
}

void TelaRelatorio::adicionaBotoes(const QString& visualizar, const QString& imprimir, const QString& exportar,
    const QString& pdf, const QString& fechar)
{
    auto* linha = new QHBoxLayout;
    // The target is a reference to the member pointer. A button left out for want of a caption
    // keeps its member null, so code touching these members must allow for that.
    const auto botao = [&](QPushButton*& alvo, const QString& legenda, const char* nome, auto acao) {
        if (legenda.isEmpty())
            return;
        alvo = new QPushButton(legenda, this);
        alvo->setObjectName(QString::fromLatin1(nome));
        linha->addWidget(alvo);
        connect(alvo, &QPushButton::clicked, this, acao);
    };
    botao(BtnVisualizar, visualizar, "BtnVisualizar", [this] { Visualizar(); });
    botao(BT_ModoGrafico, imprimir, "BT_ModoGrafico", [this] { Imprimir(); });
    // The button named btnEnviarEmail writes the spreadsheet; the e-mail request follows an export
    // in either format.
    botao(btnEnviarEmail, exportar, "btnEnviarEmail", [this] { Exportar(FormatoExportacao::XLS); });
    botao(btnExpPDF, pdf, "btnExpPDF", [this] { Exportar(FormatoExportacao::PDF); });
    botao(BtnFechar, fechar, "BtnFechar", [this] { reject(); });
    // The cast relies on the vertical layout installed by the constructor. The row lands below
    // what has been added so far, so widgets meant to stand above the buttons must be added first.
    static_cast<QVBoxLayout*>(layout())->addLayout(linha);
}

void TelaRelatorio::mostraNome(QLineEdit* codigo, QLineEdit* nome, const DefinicaoSeletor& d)
{
    const QString texto = codigo->text().trimmed();
    // An empty code clears the name without querying the registry.
    nome->setText(texto.isEmpty() ? QString() : MostraCampo_Txt(d.tabela, d.colunaCodigo, texto, d.colunaNome));
    nome->setCursorPosition(0); // a long name shows its start
}

void TelaRelatorio::abreConsulta(QLineEdit* codigo, QLineEdit* nome, const DefinicaoSeletor& d)
{
    // A look-up of the screen's own replaces the standard one entirely, including the filling of
    // both edits.
    if (d.consultaPropria) {
        d.consultaPropria(codigo, nome);
        return;
    }
    const RespostaConsulta r = Abre_Consulta(PedidoConsulta { d.consulta, {}, { d.campoCodigo, d.campoNome } });
    // Any answer but OK leaves the code and the name as they were.
    if (r.resultado != ResultadoOK)
        return;
    codigo->setText(r.campos.value(d.campoCodigo).toString().trimmed());
    // Setting a text from code does not emit editingFinished, so the name is filled from the
    // chosen row here.
    nome->setText(r.campos.value(d.campoNome).toString().trimmed());
    nome->setCursorPosition(0);
}

void TelaRelatorio::adicionaSeletor(int linha, int coluna, const QString& rotulo, QLineEdit* codigo, QLineEdit* nome,
    QPushButton* botao, const DefinicaoSeletor& d)
{
    // A selector takes four grid columns from the one given: label, code, name and button. A
    // second one on the same row must start at least four columns further on.
    auto* texto = new QLabel(rotulo, this);
    texto->setBuddy(codigo);
    filtros->addWidget(texto, linha, coluna);
    filtros->addWidget(codigo, linha, coluna + 1);
    filtros->addWidget(nome, linha, coluna + 2);
    filtros->addWidget(botao, linha, coluna + 3);
    nome->setReadOnly(true);
    nome->setFocusPolicy(Qt::NoFocus);
    // Without focus on the name and the button, Tab skips them, and clicking the button does not
    // take the focus from the code edit.
    botao->setFocusPolicy(Qt::NoFocus);
    // The name is what the user reads: it takes the width; the code and the button keep theirs.
    codigo->setMaximumWidth(90);
    nome->setMinimumWidth(200);
    botao->setFixedWidth(32);
    filtros->setColumnStretch(coluna + 2, 1);
    // The slots copy the definition, because they run long after the caller's reference may have
    // gone.
    connect(codigo, &QLineEdit::editingFinished, this, [=] { mostraNome(codigo, nome, d); });
    connect(botao, &QPushButton::clicked, this, [=] { abreConsulta(codigo, nome, d); });
    aoEnterNoCampo(codigo, [=] {
        // The name is refreshed first, so the test below sees the code just typed. An empty code
        // also leaves the name empty and therefore opens the look-up.
        mostraNome(codigo, nome, d);
        if (nome->text().isEmpty())
            abreConsulta(codigo, nome, d);
    });
}

void TelaRelatorio::preencheFaixa(
    QLineEdit* inicial, QLineEdit* nomeInicial, QLineEdit* final, QLineEdit* nomeFinal, const DefinicaoSeletor& d)
{
    // Both codes are written before the names, since mostraNome reads the code from its edit.
    inicial->setText(MostraCampo_Min(d.tabela, d.colunaCodigo).trimmed());
    final->setText(MostraCampo_Max(d.tabela, d.colunaCodigo).trimmed());
    mostraNome(inicial, nomeInicial, d);
    mostraNome(final, nomeFinal, d);
}

email::PedidoEmailRelatorio TelaRelatorio::pedidoEmail(const QString& arquivo) const
{
    email::PedidoEmailRelatorio pedido;
    pedido.arquivo = arquivo;
    return pedido;
}

QString TelaRelatorio::arquivoExportacao(FormatoExportacao formato) const
{
    return nomeExportacao() + (formato == FormatoExportacao::PDF ? QStringLiteral(".pdf") : QStringLiteral(".xls"));
}

QString TelaRelatorio::pastaExportacao() const
{
    // The system folder is joined as it stands and must bring its own trailing separator.
    return sessao().sPastaSistema + QStringLiteral("Matriz\\");
}

const RotinaLayout* TelaRelatorio::layoutEscolhido()
{
    const QString nome = CB_NomeRelatorio->currentText();
    if (nome.isEmpty()) {
        ExibeMsg(QStringLiteral("Nenhum modelo de relatório disponível para esta tela."),
            QStringLiteral("MODELO DE RELATÓRIO"), MsgErro);
        return nullptr;
    }
    const RotinaLayout* rotina = Layout_Registrado(nome);
    if (!rotina)
        ExibeMsg(QStringLiteral("O modelo de relatório \"") + nome + QStringLiteral("\" não existe."),
            QStringLiteral("MODELO DE RELATÓRIO"), MsgErro);
    return rotina;
}

bool TelaRelatorio::impressoraPronta()
{
    if (!Retorna_Impressora_Grafica().isEmpty())
        return true;
    ExibeMsg(QStringLiteral("Nenhuma impressora preferencial foi definida, por favor selecione uma impressora!"),
        QStringLiteral("Configuração do Sistema"), MsgInformacao);
    // A printer picked in this dialog serves the next attempt; the current output ends here either
    // way.
    TF_ImpressPreferencial tela(this);
    tela.exec();
    return false;
}

std::optional<RelatorioBandas> TelaRelatorio::monta(SaidaRelatorio saida)
{
    // The layout is settled before any row is read, so a missing one costs neither a query nor an
    // audit line.
    const RotinaLayout* rotina = layoutEscolhido();
    if (!rotina)
        return std::nullopt;
    std::optional<DadosLayout> dados = atualiza(saida);
    if (!dados)
        return std::nullopt;
    // The audit line is written by now, even when the printer check below stops the output.
    if (exigeImpressora(saida) && !impressoraPronta())
        return std::nullopt;
    // Assigned after atualiza, so the layout reads the screen's own rows whatever the returned
    // data pointed to. The member outlives this local structure, which the later drawing depends
    // on.
    dados->linhas = &linhasAtuais;
    return (*rotina)(*dados);
}

void TelaRelatorio::Visualizar()
{
    if (const auto relatorio = monta(SaidaRelatorio::Visualizar))
        Saida_Documento_Grafico(*relatorio, QStringLiteral("TELA"), relatorio->titulo);
}

void TelaRelatorio::Imprimir()
{
    // This check stops a printout before the rows are read and the audit line is written, unlike
    // the preferred printer check inside monta.
    if (confereImpressoraInstalada && !Existe_Impressora_Instalada())
        return;
    if (const auto relatorio = monta(SaidaRelatorio::Imprimir))
        Saida_Documento_Grafico(*relatorio, QStringLiteral("IMPRESSORA"), relatorio->titulo);
}

void TelaRelatorio::Exportar(FormatoExportacao formato)
{
    const auto relatorio = monta(SaidaRelatorio::Exportar);
    if (!relatorio)
        return;
    const QString pasta = pastaExportacao();
    const QString arquivo = plataforma::caminhoLocal(pasta + arquivoExportacao(formato));
    // The order matters: the folder must exist before the file is written, and a failure to create
    // it skips the writing.
    if (!plataforma::criarPastas(pasta) || !Exporta_Relatorio(*relatorio, formato, arquivo)) {
        ExibeMsg(QStringLiteral("Não foi possível gravar o arquivo ") + arquivo + QLatin1Char('.'),
            QStringLiteral("EXPORTAR RELATÓRIO"), MsgErro);
        return;
    }
    // Recorded only after a successful write, so a failed export leaves the previous path in
    // place.
    m_arquivoExportado = arquivo;
    if (perguntaAbrirArquivo())
        Pergunta_Abrir_Arquivo(arquivo);
    if (enviarEmail)
        enviarEmail(pedidoEmail(arquivo));
}

bool TelaRelatorio::teclasProprias(QKeyEvent* evento)
{
    const int tecla = evento->key();
    // Handled ahead of the modifier test, which rejects the remaining combinations.
    if (evento->modifiers() == Qt::ControlModifier && tecla == Qt::Key_F) {
        Abre_Consulta_Produtos();
        return true;
    }
    if (evento->modifiers() != Qt::NoModifier)
        return false;
    // Returning false reports the key as not handled, which is how F6, F8 and F12 behave on
    // screens that do not bind them. F7 counts as handled even where modoTexto does nothing.
    switch (tecla) {
    case Qt::Key_Escape:
        reject();
        return true;
    case Qt::Key_F6:
        if (!f6Exporta)
            return false;
        Exportar(FormatoExportacao::XLS);
        return true;
    case Qt::Key_F7:
        modoTexto();
        return true;
    case Qt::Key_F8:
        if (!teclasDeSaida)
            return false;
        Visualizar();
        return true;
    case Qt::Key_F12:
        if (!teclasDeSaida)
            return false;
        Imprimir();
        return true;
    default:
        return false;
    }
}

} // namespace pellurix::relatorios
