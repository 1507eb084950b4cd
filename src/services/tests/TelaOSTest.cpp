#include "finance/receivables_payables/DialogoParcelas.h"
#include "platform/Relogio.h"
#include "services/ConfirmacaoOS.h"
#include "services/forms/ModelosOS.h"
#include "services/forms/TF_VenOS2.h"
#include "shared/config/Configuracao.h"
#include "shared/data/SqlGenerico.h"
#include "shared/dialogos/EntradasRoteirizadas.h"
#include "testsupport/AmbienteTeste.h"

#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTabWidget>
#include <QTableView>

namespace pellurix {
namespace {

QString telaValor(const QString& sql, const QVariantList& valores = {})
{
    return Consulta_Valor_SQL(sql, valores).toString().trimmed();
}

class TelaOS : public BancoTeste {
protected:
    void SetUp() override
    {
        BancoTeste::SetUp();
        executarSql({
            "INSERT INTO CLIENTES (CODIGO_CLIENTE, FILIAL, CODIGO_GRUPO, PESSOA, NOME, CIDADE, DATA_CADASTRO, "
            "DESATIVADO) VALUES (2, 1, 1, 'F', 'MARIA DAS DORES', 'GOIÂNIA', CURRENT_DATE, 'N')",
            "INSERT INTO SERVICOS (CODIGO, DESCRICAO, CODIGO_GRUPO, VALOR, CODIGO_TRIBUTO) "
            "VALUES (3, 'TROCA DE TELA', 1, 50, '01')",
        });
        ASSERT_TRUE(ConfigGrava(QStringLiteral("OS-NrMaximoItensNaTelaOS"), QStringLiteral("0"), QStringLiteral("N")));
        ASSERT_TRUE(ConfigGrava(QStringLiteral("Geral-Pzo_Med_Gerente"), QStringLiteral("30"), QStringLiteral("N")));
        definirEscolhaTipoOS([](bool) -> std::optional<QString> { return QStringLiteral("OS"); });
    }
    void TearDown() override
    {
        definirEscolhaTipoOS({});
        registrarDialogoParcelas({});
        BancoTeste::TearDown();
    }
    // Types a line as a user does: the kind, Enter, the code, Enter.
    static void digitarLinha(TF_VenOS2& tela, const char* tipo, const QString& codigo)
    {
        QAbstractItemModel* modelo = tela.DBGrid_Itens->model();
        const int linha = tela.DBGrid_Itens->currentIndex().row();
        modelo->setData(modelo->index(linha, ModeloItensOS::TipoItem), QString::fromLatin1(tipo));
        tela.DBGrid_Itens->setCurrentIndex(modelo->index(linha, ModeloItensOS::TipoItem));
        tela.enterNaGradeItens();
        modelo->setData(modelo->index(linha, ModeloItensOS::Codigo), codigo);
        tela.enterNaGradeItens();
        tela.DBGrid_Itens->setCurrentIndex(modelo->index(linha, ModeloItensOS::ValorUnitario));
        tela.enterNaGradeItens();
    }
};

TEST_F(TelaOS, TelaNovaEFaltaDoServicoFixo)
{
    {
        TF_VenOS2 tela;
        EXPECT_EQ(tela.PageControl1->currentIndex(), 0);
        EXPECT_EQ(tela.C_CodCliente->text(), QStringLiteral("1"));
        EXPECT_EQ(tela.C_NomeB->text(), QStringLiteral("CONSUMIDOR"));
        EXPECT_EQ(tela.C_CodigoAndamentoOS->text(), QStringLiteral("1"));
        EXPECT_EQ(tela.C_NomeAndamentoOS->text(), QStringLiteral("EM ABERTO"));
        EXPECT_EQ(tela.C_Data_Ped->text(), plataforma::hoje().toString(QStringLiteral("dd/MM/yyyy")));
        EXPECT_EQ(tela.PainelTotal->text(), QStringLiteral("0,00"));
        EXPECT_EQ(tela.DBGrid_Itens->model()->rowCount(), 1);
        EXPECT_EQ(tela.DBGrid_Itens->currentIndex().column(), int(ModeloItensOS::TipoItem));
        EXPECT_TRUE(tela.DBGrid_Itens->isEnabled());

        // "&Novo F4" on an empty grid and closing an empty new order ask nothing.
        tela.acoesDoCiclo.first()->click();
        EXPECT_TRUE(mensagens().registros().isEmpty());
        tela.reject();
        EXPECT_EQ(tela.result(), int(QDialog::Rejected));
    }
    executarSql({ "UPDATE SERVICOS SET DESCRICAO = 'MAO DE OBRA' WHERE CODIGO = 1" });
    mensagens().responder(RespOK);
    TF_VenOS2 tela;
    EXPECT_EQ(mensagens().registros().last().texto,
        QStringLiteral("Para abrir tela de OS, o servico [1] tem que ter o nome = [SERVIÇO]"));
    EXPECT_FALSE(tela.DBGrid_Itens->isEnabled());
    EXPECT_FALSE(tela.BtnProsseguirParaCli->isEnabled());
    for (QPushButton* b : tela.acoesDoCiclo)
        EXPECT_FALSE(b->isEnabled()) << b->objectName().toStdString();
}

TEST_F(TelaOS, PopupDaGradeEProfissional)
{
    TF_VenOS2 tela;
    digitarLinha(tela, "P", QStringLiteral("000000002.75"));
    tela.DBGrid_Itens->setCurrentIndex(tela.DBGrid_Itens->model()->index(0, ModeloItensOS::Codigo));
    tela.tracoNoItem();
    EXPECT_EQ(tela.documento().itens.first().descricao, QString(90, QLatin1Char('-')));
    EXPECT_EQ(tela.documento().itens.first().tipoItem, QStringLiteral("P")) << "a dash line keeps its kind";
    tela.inserirLinhaEmBranco();
    EXPECT_EQ(tela.documento().itens.size(), 3);
    EXPECT_TRUE(tela.documento().itens.first().codigo.isEmpty());
    tela.DBGrid_Itens->setCurrentIndex(tela.DBGrid_Itens->model()->index(1, ModeloItensOS::Codigo));
    mensagens().responder({ RespSim, RespOK });
    tela.excluirItem();
    EXPECT_EQ(
        mensagens().registros().last().texto, QStringLiteral("O ítem no valor de R$ 2,50 foi cancelado com sucesso."));
    EXPECT_EQ(tela.documento().itens.size(), 2);

    mensagens().responder(RespOK);
    tela.C_CodTecnico->setText(QStringLiteral("77"));
    emit tela.C_CodTecnico->editingFinished();
    EXPECT_EQ(mensagens().registros().last().texto, QStringLiteral("Profissional não encontrado."));
    EXPECT_EQ(mensagens().inesperadas(), QStringList());
}

TEST_F(TelaOS, OrdemDigitadaEConcluidaPelaTela)
{
    TF_VenOS2 tela;
    tela.C_CodTecnico->setText(QStringLiteral("1"));
    emit tela.C_CodTecnico->editingFinished();
    digitarLinha(tela, "P", QStringLiteral("000000002.75"));
    digitarLinha(tela, "P", QStringLiteral("000000003.52"));
    digitarLinha(tela, "S", QStringLiteral("3"));
    EXPECT_EQ(tela.documento().itens.size(), 4) << "three lines and the new empty one";
    EXPECT_EQ(tela.PainelTotal->text(), QStringLiteral("74,40"));

    tela.BtnProsseguirParaCliClick();
    ASSERT_EQ(tela.PageControl1->currentIndex(), 1);
    EXPECT_EQ(tela.documento().itens.size(), 3) << "the empty last line is gone";
    tela.C_CodCliente->setText(QStringLiteral("2"));
    emit tela.C_CodCliente->editingFinished();
    EXPECT_EQ(tela.C_NomeB->text(), QStringLiteral("MARIA DAS DORES"));
    EXPECT_EQ(tela.C_CidadeB->text(), QStringLiteral("GOIÂNIA"));

    tela.ProsseguirParaFechamentoClick();
    ASSERT_EQ(tela.PageControl1->currentIndex(), 2);
    ASSERT_EQ(tela.DBGrid_Planos->model()->rowCount(), 1) << "the proposed first row";
    EXPECT_EQ(tela.C_TotalLiq->text(), QStringLiteral("74,40"));
    registrarDialogoParcelas([](bool, const PreenchimentoParcelas&) { return QStringLiteral("CN|2|000001+30^*-0"); });
    mensagens().responder(RespSim);
    tela.B_Gerar_parcelaClick();
    ASSERT_EQ(tela.DBGrid_Planos->model()->rowCount(), 2);

    mensagens().responder(RespOK);
    tela.ConcluirClick();
    EXPECT_EQ(mensagens().inesperadas(), QStringList());
    const QString chave = telaValor(QStringLiteral("select max(CHAVE_TABELA) from VEN_BASIC where TIPO_DOC = 'OS'"));
    ASSERT_FALSE(chave.isEmpty());
    const QVariantList k { chave.toInt() };
    EXPECT_EQ(
        telaValor(QStringLiteral(
                      "select CODIGO_CLIENTE || ';' || cast(VR_TOTAL_LIQUIDO as numeric(15, 2)) from VEN_BASIC where "
                      "CHAVE_TABELA = ?"),
            k),
        QStringLiteral("2;74.40"));
    EXPECT_EQ(
        telaValor(QStringLiteral("select count(*) from VEN_ITENS where CHAVE_TABELA = ?"), k), QStringLiteral("2"));
    EXPECT_EQ(
        telaValor(QStringLiteral("select count(*) from VEN_SERV where CHAVE_TABELA = ?"), k), QStringLiteral("1"));
    EXPECT_EQ(
        telaValor(
            QStringLiteral(
                "select list(cast(VALOR as numeric(15, 2)), '/') from (select VALOR from VEN_PLANO where CHAVE_TABELA "
                "= ? order by VENCIMENTO)"),
            k),
        QStringLiteral("37.20/37.20"));
    EXPECT_EQ(tela.PageControl1->currentIndex(), 0) << "a blank screen follows";
    EXPECT_EQ(tela.C_NomeB->text(), QStringLiteral("CONSUMIDOR"));
    EXPECT_EQ(tela.documento().chave, 0);

    // The toolbar's actions on the stored order, picked through the screen's look-up hook.
    QStringList letras;
    tela.definirBuscaOS([&](const QString& letra) {
        letras << letra;
        return chave.toInt();
    });
    tela.acaoDoCiclo(QStringLiteral("BtnAlterar"));
    EXPECT_EQ(tela.documento().chave, chave.toInt());
    EXPECT_EQ(
        tela.C_NomeB->text(), telaValor(QStringLiteral("select CLIENTE from VEN_ORCA where CHAVE_TABELA = ?"), k));
    EXPECT_EQ(tela.DBGrid_Itens->model()->rowCount(), 3);
    EXPECT_EQ(
        telaValor(QStringLiteral("select EM_EDICAO from VEN_BASIC where CHAVE_TABELA = ?"), k), QStringLiteral("S"));
    mensagens().responder({ RespOK, RespSim, RespOK });
    entradas().digitar(plataforma::hoje().toString(QStringLiteral("dd/MM/yyyy")));
    tela.acaoDoCiclo(QStringLiteral("BtnFecharOS"));
    EXPECT_EQ(letras, (QStringList { QStringLiteral("A"), QStringLiteral("A") }));
    EXPECT_EQ(mensagens().registros().last().texto, QStringLiteral("O.S. Fechada com sucesso"));
    EXPECT_EQ(telaValor(QStringLiteral("select STATUS from VEN_BASIC where CHAVE_TABELA = ?"), k), QStringLiteral("F"));
    EXPECT_EQ(mensagens().inesperadas(), QStringList());
}

} // namespace
} // namespace pellurix
