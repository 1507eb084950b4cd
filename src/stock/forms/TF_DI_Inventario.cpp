/*
 * Gathers the filters of the inventory report, checks them and turns the rows found into report
 * bands. The constructor lays out the date, options, branch and three code ranges, the ranges
 * through faixaDeCodigos, which ties each code to its name and look-up. For an output, monta calls
 * GeraDadosSQL, which validates the fields, runs Seleciona_Inventario and records the audit line,
 * then passes the rows to the chosen layout. An empty optional from either one means there is
 * nothing to output. The remaining overrides settle printer, file name, messages and e-mail for
 * TelaRelatorioEstoque.
 */
#include "stock/forms/TF_DI_Inventario.h"

#include "shared/consultas/Consultas.h"
#include "shared/core/Sessao.h"
#include "shared/data/SqlGenerico.h"
#include "shared/forms/ConsultasCadastros.h"
#include "shared/forms/MascaraCampo.h"
#include "shared/mensagens/ExibeMsg.h"
#include "stock/RelatoriosEstoque.h"
#include "stock/forms/CamposFilial.h"
#include "stock/forms/LayoutsEstoque.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

namespace pellurix {

using namespace estoque;

namespace {

// The object name is set here because faixaDeCodigos later derives the name of the description
// field from it. The parent owns the edit.
QLineEdit* campoDIInventario(const char* nome, QWidget* pai, bool somenteLeitura = false)
{
    auto* e = new QLineEdit(pai);
    e->setObjectName(QString::fromLatin1(nome));
    e->setReadOnly(somenteLeitura);
    return e;
}

// Blank text and text that is not a whole number, such as 12a, both give an empty optional, so
// callers can't tell the two apart.
std::optional<int> codigoDoCampo(const QLineEdit* edicao)
{
    bool ok = false;
    const int codigo = edicao->text().trimmed().toInt(&ok);
    return ok ? std::optional<int>(codigo) : std::nullopt;
}

// The range of the edits; left open when it spans the whole registry, so products without a code in that
// column (no sub-group, no supplier) stay in the inventory.
FaixaCodigos faixaDosCampos(const QLineEdit* inicial, const QLineEdit* final, const QString& tabela)
{
    // A blank end is kept as an empty optional and counts as open on that side.
    FaixaCodigos faixa { codigoDoCampo(inicial), codigoDoCampo(final) };
    // With registry codes from 1 to 40, the entries 1 and 40 give an open range, and so do blank
    // and 40. The entries 5 and 40 stay a range, since 5 differs from the smallest code. The
    // comparison is between texts, so both sides must spell the number alike.
    const QString menor = MostraCampo_Min(tabela, QStringLiteral("CODIGO"));
    const QString maior = MostraCampo_Max(tabela, QStringLiteral("CODIGO"));
    if ((!faixa.inicial || QString::number(*faixa.inicial) == menor)
        && (!faixa.final || QString::number(*faixa.final) == maior))
        return {};
    return faixa;
}

} // namespace

// The registry of a range: its table and the look-up that lists it, with the look-up's code field.
struct TF_DI_Inventario::CadastroDaFaixa {
    // Read by its CODIGO and NOME columns, so a registry used for a range needs both.
    QString tabela;
    QString consulta;
    // Serves twice: it is the field asked of the look-up and the key under which the chosen code
    // is read from the answer.
    QString campoCodigo;
};

// Builds one row of the filter grid by running the same steps for the initial and the final code.
// Both edits must already exist, while the buttons are created here and handed back through the
// two references. Columns 1 and 2 take the initial code and its name, columns 3 and 4 the final
// ones.
void TF_DI_Inventario::faixaDeCodigos(int linha, const QString& rotulo, const CadastroDaFaixa& cadastro,
    QLineEdit* inicial, QLineEdit* final, QPushButton*& botaoInicial, QPushButton*& botaoFinal)
{
    filtros->addWidget(new QLabel(rotulo, this), linha, 0);
    filtros->setColumnStretch(2, 1);
    filtros->setColumnStretch(4, 1);
    int coluna = 1;
    for (QLineEdit* codigo : { inicial, final }) {
        QLineEdit* nome = campoDIInventario("", this, true);
        // Drops the two-character prefix of the code's object name: C_Grupo gives C_NomeGrupo and
        // C_ForFinal gives C_NomeForFinal.
        nome->setObjectName(QStringLiteral("C_Nome") + codigo->objectName().mid(2));
        nome->setMinimumWidth(160);
        auto* botao = new QPushButton(QStringLiteral("..."), this);
        // The button stays out of the tab order, and clicking it leaves the focus where it was.
        botao->setFocusPolicy(Qt::NoFocus);
        botao->setFixedWidth(28);
        codigo->setMaximumWidth(90);
        (codigo == inicial ? botaoInicial : botaoFinal) = botao;
        auto* celula = new QHBoxLayout;
        celula->addWidget(codigo);
        celula->addWidget(botao);
        filtros->addLayout(celula, linha, coluna++);
        filtros->addWidget(nome, linha, coluna++);
        nome->installEventFilter(this);
        // eventFilter uses this entry to find the code that belongs to a clicked name.
        m_codigoDoNome.insert(nome, codigo);
        // Captures by value, which copies cadastro as well. The connections outlive this call and
        // the temporary that the constructor passes in, so a capture by reference would dangle.
        const auto mostraNome = [=] {
            nome->setText(codigo->text().trimmed().isEmpty()
                    ? QString()
                    : MostraCampo_Txt(
                        cadastro.tabela, QStringLiteral("CODIGO"), codigo->text().trimmed(), QStringLiteral("NOME")));
        };
        const auto consulta = [=] {
            const RespostaConsulta r
                = Abre_Consulta(PedidoConsulta { cadastro.consulta, {}, { cadastro.campoCodigo } });
            if (r.resultado == ResultadoOK) {
                codigo->setText(r.campos.value(cadastro.campoCodigo).toString());
                // setText does not raise editingFinished, so the name has to be refreshed
                // explicitly.
                mostraNome();
            }
        };
        connect(codigo, &QLineEdit::editingFinished, this, mostraNome);
        connect(botao, &QPushButton::clicked, this, consulta);
        // Enter on a known code only shows its name. A blank or unknown code leaves the name
        // empty, and that opens the look-up.
        aoEnterNoCampo(codigo, [=] {
            mostraNome();
            if (nome->text().isEmpty())
                consulta();
        });
        // Starting at the smallest and largest codes covers the whole registry, which
        // faixaDosCampos turns into an open range when the user leaves both as they are.
        codigo->setText(codigo == inicial ? MostraCampo_Min(cadastro.tabela, QStringLiteral("CODIGO"))
                                          : MostraCampo_Max(cadastro.tabela, QStringLiteral("CODIGO")));
        mostraNome();
    }
}

TF_DI_Inventario::TF_DI_Inventario(QWidget* pai)
    : TelaRelatorioEstoque(QStringLiteral("F_DI_Inventario"), QStringLiteral("Inventário (F_DI_Inventario)"), pai)
{
    C_DataFinal = campoDIInventario("C_DataFinal", this);
    Definir_Mascara(C_DataFinal, QStringLiteral("99/99/9999;_"));
    filtros->addWidget(new QLabel(QStringLiteral("Data Final"), this), 0, 0);
    filtros->addWidget(C_DataFinal, 0, 1);
    filtros->addWidget(new QLabel(QStringLiteral("Ex: Para emitir inventário do ano de 2010,\nbasta informar acima, a "
                                                 "data de 31/12/2010"),
                           this),
        0, 2, 1, 3);
    CB_ListarProdutos_ComEstoque_Zerado = new QCheckBox(
        QStringLiteral("Listar Produtos com estoque zerado (Ref Estoque da data final do inventário)"), this);
    CB_ListarProdutos_ComEstoque_Negativo = new QCheckBox(
        QStringLiteral("Listar Produtos com estoque negativo (Ref Estoque da data final do inventário)"), this);
    CB_Desativados = new QCheckBox(QStringLiteral("&Listar produtos desativados"), this);
    // Row 0 holds the date, so the check boxes take rows 1 to 3, the branch row 4 and the ranges
    // rows 5 to 7. The counter moves on only with the last widget of a row.
    int linha = 1;
    for (QCheckBox* c : { CB_ListarProdutos_ComEstoque_Zerado, CB_ListarProdutos_ComEstoque_Negativo, CB_Desativados })
        filtros->addWidget(c, linha++, 0, 1, 5);
    C_Filial = campoDIInventario("C_Filial", this);
    C_NomeFilial = campoDIInventario("C_NomeFilial", this, true);
    filtros->addWidget(new QLabel(QStringLiteral("Filial para o Inventário"), this), linha, 0);
    filtros->addWidget(C_Filial, linha, 1);
    filtros->addWidget(C_NomeFilial, linha++, 2, 1, 3);
    Liga_Campo_Filial(this, C_Filial, C_NomeFilial, NomeDaFilial::Nome);
    aoEnterNoCampo(C_Filial, [this] { Consulta_Filial_Se_Preciso(C_Filial, C_NomeFilial, NomeDaFilial::Nome); });
    C_Grupo = campoDIInventario("C_Grupo", this);
    C_GrupoFinal = campoDIInventario("C_GrupoFinal", this);
    C_SubGrupoInicial = campoDIInventario("C_SubGrupoInicial", this);
    C_SubGrupoFinal = campoDIInventario("C_SubGrupoFinal", this);
    C_For = campoDIInventario("C_For", this);
    C_ForFinal = campoDIInventario("C_ForFinal", this);
    faixaDeCodigos(linha++, QStringLiteral("Grupo (inicial / final)"),
        { QStringLiteral("GR_PROD"), QStringLiteral("TF_Cons_GruposDeProdutos"),
            QStringLiteral("TabGr_ProdConsCODIGO") },
        C_Grupo, C_GrupoFinal, BtnGrupo, BtnGrupoFinal);
    faixaDeCodigos(linha++, QStringLiteral("Sub-grupo (inicial / final)"),
        { QStringLiteral("SUBG_PR"), QStringLiteral("TF_Cons_SubGruposDeProd"),
            QStringLiteral("TabSubG_PrConsCODIGO") },
        C_SubGrupoInicial, C_SubGrupoFinal, BtnSubGrupo, BtnSubGrupoFinal);
    faixaDeCodigos(linha++, QStringLiteral("Fornecedor (inicial / final)"),
        { QStringLiteral("FORNECE"), QStringLiteral("TF_Cons_Fornece"), QStringLiteral("TabForneceConsCODIGO") }, C_For,
        C_ForFinal, BtnFor, BtnForFinal);
    // The array copies the button pointers, so it has to come after the three faixaDeCodigos calls
    // that set them; before that they are still null.
    const std::pair<QPushButton*, const char*> nomesDosBotoes[]
        = { { BtnGrupo, "BtnGrupo" }, { BtnGrupoFinal, "BtnGrupoFinal" }, { BtnSubGrupo, "BtnSubGrupo" },
              { BtnSubGrupoFinal, "BtnSubGrupoFinal" }, { BtnFor, "BtnFor" }, { BtnForFinal, "BtnForFinal" } };
    for (const auto& [botao, nome] : nomesDosBotoes)
        botao->setObjectName(QString::fromLatin1(nome));
    listaLayouts(QStringLiteral("Inventario"));
    adicionaBotoes(QStringLiteral("Visualizar F8"), QStringLiteral("Exportar"), QStringLiteral("Exp. PDF"));
    // The screen opens on the session's branch, with its name filled in at once instead of waiting
    // for the user to visit the field.
    C_Filial->setText(QString::number(sessao().iCodigoFilial));
    Mostra_Nome_Filial(C_Filial, C_NomeFilial, NomeDaFilial::Nome);
}

// Checks run from the cheapest to the query, and the first that fails ends the call with an empty
// optional. An empty list is never returned, so a caller that gets a value has at least one row.
std::optional<QList<LinhaInventario>> TF_DI_Inventario::GeraDadosSQL()
{
    // An untouched date field holds only the slashes of its mask. It ends the call without a
    // message, while a filled but impossible date such as 31/02/2010 gets the error below.
    if (QString(C_DataFinal->text()).remove(QLatin1Char('/')).trimmed().isEmpty())
        return std::nullopt;
    const QDate data = QDate::fromString(C_DataFinal->text(), QStringLiteral("dd/MM/yyyy"));
    if (!data.isValid()) {
        ExibeMsg(QStringLiteral("Data incorreta."), QStringLiteral("ERRO DATA"), MsgErro);
        return std::nullopt;
    }
    const std::optional<int> filial = codigoDoCampo(C_Filial);
    // The order matters: the value is read only once it is known to exist, and FILIAIS is queried
    // only for codes from 1 to 20. Asking the table for the code's own CODIGO tests that the
    // branch is registered, as an empty answer means there is no such row.
    if (!filial || *filial < 1 || *filial > 20
        || MostraCampo_Txt(
            QStringLiteral("FILIAIS"), QStringLiteral("CODIGO"), QString::number(*filial), QStringLiteral("CODIGO"))
               .isEmpty()) {
        ExibeMsg(QStringLiteral("Filial deve ser informada.|Campo obrigatório."), QStringLiteral("ERRO CÓD. FILIAL"),
            MsgErro);
        C_Filial->setFocus();
        return std::nullopt;
    }
    FiltroInventario filtro;
    filtro.data = data;
    filtro.filial = *filial;
    filtro.grupo = faixaDosCampos(C_Grupo, C_GrupoFinal, QStringLiteral("GR_PROD"));
    filtro.subGrupo = faixaDosCampos(C_SubGrupoInicial, C_SubGrupoFinal, QStringLiteral("SUBG_PR"));
    filtro.fornecedor = faixaDosCampos(C_For, C_ForFinal, QStringLiteral("FORNECE"));
    filtro.listarZero = CB_ListarProdutos_ComEstoque_Zerado->isChecked();
    filtro.listarNegativo = CB_ListarProdutos_ComEstoque_Negativo->isChecked();
    filtro.listarDesativados = CB_Desativados->isChecked();
    QList<LinhaInventario> linhas;
    // A failure in the query is shown to the user and ends like a search without rows, so no
    // exception of this kind reaches monta.
    try {
        linhas = Seleciona_Inventario(filtro);
    } catch (const std::exception& erro) {
        ExibeMsg(QString::fromUtf8(erro.what()), QStringLiteral("SQL"), MsgErro);
        return std::nullopt;
    }
    if (linhas.isEmpty()) {
        ExibeMsg(QStringLiteral("Não há inventário ou saldo de estoque com os dados informados."),
            QStringLiteral("Relatório de Inventário"), MsgInformacao);
        return std::nullopt;
    }
    // The audit comes after the empty check, so a search without rows is not recorded as an issued
    // report. If it fails, the rows are withheld and nothing is output.
    if (!Audita_Relatorio(
            QStringLiteral("EMITIU RELATÓRIO DE INVENTARIO DE ESTOQUE"), QStringLiteral("ERRO EMITIR INVENTÁRIO")))
        return std::nullopt;
    return linhas;
}

std::optional<RelatorioBandas> TF_DI_Inventario::monta(SaidaRelatorio saida)
{
    const auto linhas = GeraDadosSQL();
    // GeraDadosSQL has already shown whatever message the case calls for, so nothing is added
    // here.
    if (!linhas)
        return std::nullopt;
    const QString rotulo = saida == SaidaRelatorio::Imprimir ? QStringLiteral("Periodo : ") : QStringLiteral("Período : ");
    const QString periodo = rotulo + C_DataFinal->text();
    return layoutEscolhido(*linhas, periodo);
}

// Only direct printing needs a printer; the other outputs go ahead on a machine without one.
bool TF_DI_Inventario::exigeImpressora(SaidaRelatorio saida) const
{
    return saida == SaidaRelatorio::Imprimir;
}

// The name is built from the date and the format alone. The date is read from the field again, so
// the field must still hold the value the report was made with.
QString TF_DI_Inventario::arquivoExportacao(FormatoExportacao formato) const
{
    return Arquivo_Inventario(
        QDate::fromString(C_DataFinal->text(), QStringLiteral("dd/MM/yyyy")), formato == FormatoExportacao::XLS);
}

// Only an explicit yes allows the overwrite; any other answer keeps the existing file.
bool TF_DI_Inventario::substituiArquivo(const QString& arquivo)
{
    return ExibeMsg(QStringLiteral("O inventário para esta data já foi gerado no seguinte arquivo: |") + arquivo
                   + QStringLiteral("||Deseja gerar assim mesmo, substituindo o arquivo existente ?"),
               QStringLiteral("CONFIRMAÇÃO EXPORTAÇÃO ARQUIVO "), MsgPergunta)
        == RespSim;
}

void TF_DI_Inventario::arquivoGerado(const QString& arquivo, FormatoExportacao formato)
{
    QString texto = QStringLiteral("Foi gerado o seguinte arquivo: |") + arquivo;
    // The advice on editing is added for the spreadsheet alone; other formats get just the file
    // name.
    if (formato == FormatoExportacao::XLS)
        texto += QStringLiteral("|que você poderá editar LIVREMENTE pelo excel, |até chegar na estética preferida |"
                                "(Fale com seu contador)");
    ExibeMsg(texto, QStringLiteral("ARQUIVO INVENTÁRIO"), MsgInformacao);
}

// Takes Ctrl+F for the product look-up and leaves the other keys to the base screen, so its
// shortcuts keep working.
bool TF_DI_Inventario::teclasProprias(QKeyEvent* evento)
{
    if (evento->key() == Qt::Key_F && (evento->modifiers() & Qt::ControlModifier)) {
        Abre_Consulta_Produtos();
        return true;
    }
    return TelaRelatorioEstoque::teclasProprias(evento);
}

bool TF_DI_Inventario::eventFilter(QObject* objeto, QEvent* evento)
{
    if (evento->type() == QEvent::MouseButtonPress) {
        // value gives a null pointer for an object that is not in the map, so clicks on other
        // filtered objects change nothing here. The event still goes on to the base class and is
        // not consumed.
        if (QLineEdit* codigo = m_codigoDoNome.value(objeto))
            codigo->setFocus();
    }
    return TelaRelatorioEstoque::eventFilter(objeto, evento);
}

// Only the attachment is set; the other fields of the request keep their defaults.
email::PedidoEmailRelatorio TF_DI_Inventario::pedidoEmail(const QString& arquivo) const
{
    email::PedidoEmailRelatorio pedido;
    pedido.arquivo = arquivo;
    return pedido;
}

} // namespace pellurix
