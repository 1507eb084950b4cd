#include "stock/forms/TF_DI_Inventario.h"

#include "shared/core/Sessao.h"
#include "shared/data/SqlGenerico.h"
#include "shared/mensagens/ExibeMsg.h"
#include "stock/RelatoriosEstoque.h"
#include "stock/forms/CamposFilial.h"
#include "stock/forms/LayoutsEstoque.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>

namespace pellurix {

using namespace estoque;

namespace {

QLineEdit* campo(const char* nome, QWidget* pai, bool somenteLeitura = false)
{
    auto* e = new QLineEdit(pai);
    e->setObjectName(QString::fromLatin1(nome));
    e->setReadOnly(somenteLeitura);
    return e;
}

std::optional<int> codigoDoCampo(const QLineEdit* campo)
{
    bool ok = false;
    const int codigo = campo->text().trimmed().toInt(&ok);
    return ok ? std::optional<int>(codigo) : std::nullopt;
}

// A code range of a registry: its two edits with their names, starting at the registry's smallest and largest
// code; each name follows its code.
void faixaDeCodigos(QGridLayout* grade, int linha, const QString& rotulo, const QString& tabela,
    const QString& colunaCodigo, QLineEdit* inicial, QLineEdit* final, QWidget* tela)
{
    grade->addWidget(new QLabel(rotulo, tela), linha, 0);
    int coluna = 1;
    for (QLineEdit* codigo : { inicial, final }) {
        QLineEdit* nome = campo("", tela, true);
        grade->addWidget(codigo, linha, coluna++);
        grade->addWidget(nome, linha, coluna++);
        const auto mostraNome = [=] {
            nome->setText(codigo->text().trimmed().isEmpty()
                    ? QString()
                    : MostraCampo_Txt(tabela, colunaCodigo, codigo->text().trimmed(), QStringLiteral("NOME")));
        };
        QObject::connect(codigo, &QLineEdit::editingFinished, tela, mostraNome);
        codigo->setText(codigo == inicial ? MostraCampo_Min(tabela, colunaCodigo) : MostraCampo_Max(tabela, colunaCodigo));
        mostraNome();
    }
}

// The range of the edits; left open when it spans the whole registry, so products without a code in that
// column (no sub-group, no supplier) stay in the inventory.
FaixaCodigos faixaDosCampos(const QLineEdit* inicial, const QLineEdit* final, const QString& tabela)
{
    FaixaCodigos faixa { codigoDoCampo(inicial), codigoDoCampo(final) };
    const QString menor = MostraCampo_Min(tabela, QStringLiteral("CODIGO"));
    const QString maior = MostraCampo_Max(tabela, QStringLiteral("CODIGO"));
    if ((!faixa.inicial || QString::number(*faixa.inicial) == menor)
        && (!faixa.final || QString::number(*faixa.final) == maior))
        return {};
    return faixa;
}

} // namespace

TF_DI_Inventario::TF_DI_Inventario(QWidget* pai)
    : TelaRelatorioEstoque(QStringLiteral("F_DI_Inventario"), QStringLiteral("Inventário (F_DI_Inventario)"), pai)
{
    C_DataFinal = campo("C_DataFinal", this);
    C_DataFinal->setInputMask(QStringLiteral("99/99/9999;_"));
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
    int linha = 1;
    for (QCheckBox* c : { CB_ListarProdutos_ComEstoque_Zerado, CB_ListarProdutos_ComEstoque_Negativo, CB_Desativados })
        filtros->addWidget(c, linha++, 0, 1, 5);
    C_Filial = campo("C_Filial", this);
    C_NomeFilial = campo("C_NomeFilial", this, true);
    filtros->addWidget(new QLabel(QStringLiteral("Filial para o Inventário"), this), linha, 0);
    filtros->addWidget(C_Filial, linha, 1);
    filtros->addWidget(C_NomeFilial, linha++, 2, 1, 3);
    Liga_Campo_Filial(this, C_Filial, C_NomeFilial, NomeDaFilial::Nome);
    aoEnterNoCampo(C_Filial, [this] { Consulta_Filial_Se_Preciso(C_Filial, C_NomeFilial, NomeDaFilial::Nome); });
    C_Grupo = campo("C_Grupo", this);
    C_GrupoFinal = campo("C_GrupoFinal", this);
    C_SubGrupoInicial = campo("C_SubGrupoInicial", this);
    C_SubGrupoFinal = campo("C_SubGrupoFinal", this);
    C_For = campo("C_For", this);
    C_ForFinal = campo("C_ForFinal", this);
    faixaDeCodigos(filtros, linha++, QStringLiteral("Grupo (inicial / final)"), QStringLiteral("GR_PROD"),
        QStringLiteral("CODIGO"), C_Grupo, C_GrupoFinal, this);
    faixaDeCodigos(filtros, linha++, QStringLiteral("Sub-grupo (inicial / final)"), QStringLiteral("SUBG_PR"),
        QStringLiteral("CODIGO"), C_SubGrupoInicial, C_SubGrupoFinal, this);
    faixaDeCodigos(filtros, linha++, QStringLiteral("Fornecedor (inicial / final)"), QStringLiteral("FORNECE"),
        QStringLiteral("CODIGO"), C_For, C_ForFinal, this);
    listaLayouts(QStringLiteral("Inventario"));
    adicionaBotoes(QStringLiteral("Visualizar F8"), QStringLiteral("Exportar"), QStringLiteral("Exp. PDF"));
    C_Filial->setText(QString::number(sessao().iCodigoFilial));
    Mostra_Nome_Filial(C_Filial, C_NomeFilial, NomeDaFilial::Nome);
}

std::optional<QList<LinhaInventario>> TF_DI_Inventario::GeraDadosSQL()
{
    if (QString(C_DataFinal->text()).remove(QLatin1Char('/')).trimmed().isEmpty())
        return std::nullopt;
    const QDate data = QDate::fromString(C_DataFinal->text(), QStringLiteral("dd/MM/yyyy"));
    if (!data.isValid()) {
        ExibeMsg(QStringLiteral("Data incorreta."), QStringLiteral("ERRO DATA"), MsgErro);
        return std::nullopt;
    }
    const std::optional<int> filial = codigoDoCampo(C_Filial);
    if (!filial || *filial < 1 || *filial > 20
        || MostraCampo_Txt(QStringLiteral("FILIAIS"), QStringLiteral("CODIGO"), QString::number(*filial),
               QStringLiteral("CODIGO"))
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
    if (!Audita_Relatorio(
            QStringLiteral("EMITIU RELATÓRIO DE INVENTARIO DE ESTOQUE"), QStringLiteral("ERRO EMITIR INVENTÁRIO")))
        return std::nullopt;
    return linhas;
}

std::optional<RelatorioBandas> TF_DI_Inventario::monta(SaidaRelatorio saida)
{
    const auto linhas = GeraDadosSQL();
    if (!linhas)
        return std::nullopt;
    const QString rotulo = saida == SaidaRelatorio::Imprimir ? QStringLiteral("Periodo : ") : QStringLiteral("Período : ");
    const QString periodo = rotulo + C_DataFinal->text();
    return layoutEscolhido(*linhas, periodo);
}

bool TF_DI_Inventario::exigeImpressora(SaidaRelatorio saida) const
{
    return saida == SaidaRelatorio::Imprimir;
}

QString TF_DI_Inventario::arquivoExportacao(FormatoExportacao formato) const
{
    return Arquivo_Inventario(
        QDate::fromString(C_DataFinal->text(), QStringLiteral("dd/MM/yyyy")), formato == FormatoExportacao::XLS);
}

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
    if (formato == FormatoExportacao::XLS)
        texto += QStringLiteral("|que você poderá editar LIVREMENTE pelo excel, |até chegar na estética preferida |"
                                "(Fale com seu contador)");
    ExibeMsg(texto, QStringLiteral("ARQUIVO INVENTÁRIO"), MsgInformacao);
}

email::PedidoEmailRelatorio TF_DI_Inventario::pedidoEmail(const QString& arquivo) const
{
    email::PedidoEmailRelatorio pedido;
    pedido.arquivo = arquivo;
    return pedido;
}

} // namespace pellurix
