#include "registry/people_fiscal_finance/Filiais.h"

#include "registry/people_fiscal_finance/forms/TF_Filiais.h"
#include "shared/data/SqlGenerico.h"
#include "shared/mensagens/ExibeMsg.h"
#include "shared/vendas/Numeracao.h"
#include "testsupport/AmbienteTeste.h"

#include <QDir>
#include <QFile>
#include <QKeyEvent>
#include <QLineEdit>

namespace pellurix {
namespace {

class Filiais : public BancoTeste {
protected:
    void SetUp() override
    {
        BancoTeste::SetUp();
        if (HasFatalFailure())
            return;
        executarSql(
            { "insert into ACESSOS (ORDEM, CODIGO_USUARIO, CODIGO_ACESSO, FILIAL) values (40, 1, 'FUN_LOGF1', 1)",
                "insert into ACESSOS (ORDEM, CODIGO_USUARIO, CODIGO_ACESSO, FILIAL) values (41, 1, 'PPG_NOVO', 1)",
                "insert into ALIQ_ICMS (CODIGO, CODIGO_FILIAL, UF, ALIQUOTA_CONTRIB) values (7, 1, 'SP', 18)",
                "insert into ALIQ_ICMS (CODIGO, CODIGO_FILIAL, UF, ALIQUOTA_CONTRIB) values (9, 1, 'RJ', 20)" });
    }
    static QString valor(const QString& sql) { return Consulta_Valor_SQL(sql).toString(); }
    static int nova(const char* nome)
    {
        RegistroCadastro r { { "CODIGO", "" }, { "NOME", nome }, { "GERENTE", "" }, { "APELIDO", nome } };
        Grava_Cadastro(Cadastro_Filiais(), r, true);
        return r.value(QStringLiteral("CODIGO")).toInt();
    }
    // Rows of a branch in each cloned table: "CONFIG|ACESSOS|TRIBUTOS|PRODUTOS_TRIB|ALIQ_ICMS".
    static QString contagens(int filial)
    {
        const QString f = QString::number(filial);
        return valor(QStringLiteral("select (select count(*) from CONFIG where FILIAL = %1) || '|' || (select count(*) "
                                    "from ACESSOS where FILIAL = %1) || '|' || (select count(*) from TRIBUTOS where "
                                    "CODIGO_FILIAL = %1) || '|' || (select count(*) from PRODUTOS_TRIB where "
                                    "CODIGO_FILIAL = %1) || '|' || (select count(*) from ALIQ_ICMS where CODIGO_FILIAL "
                                    "= %1) from RDB$DATABASE")
                         .arg(f));
    }
};

// Two clones of branch 1: the same rows, keys above every stored one, no clash, the CNPJ left empty;
// the source's CNPJ row is not copied.
TEST_F(Filiais, ClonaAcimaDosMaioresSemDuplicar)
{
    const QString origem = contagens(1);
    const qint64 maiorConfig = valor(QStringLiteral("select max(CHAVE_CONFIG) from CONFIG")).toLongLong();
    const int dois = nova("LOJA 2");
    ASSERT_EQ(dois, 2);
    Clona_Filial(1, dois);
    EXPECT_EQ(contagens(dois), origem);
    EXPECT_EQ(
        valor(QStringLiteral("select min(CHAVE_CONFIG) from CONFIG where FILIAL = 2")).toLongLong(), maiorConfig + 1);
    EXPECT_EQ(valor(QStringLiteral("select min(ORDEM) || '|' || max(ORDEM) from ACESSOS where FILIAL = 2")),
        QStringLiteral("42|43"));
    EXPECT_EQ(valor(QStringLiteral("select list(CODIGO || UF, ',') from (select CODIGO, UF from ALIQ_ICMS where "
                                   "CODIGO_FILIAL = 2 order by CODIGO)")),
        QStringLiteral("10SP,11RJ"));
    EXPECT_EQ(valor(QStringLiteral("select count(*) || ':' || max(coalesce(CONTEUDO, '')) from CONFIG where FILIAL = 2 "
                                   "and SECAO_CAMPO = 'EMPRESA-CGC'")),
        QStringLiteral("1:"));
    const int tres = nova("LOJA 3");
    QStringList etapas;
    Clona_Filial(dois, tres, [&etapas](const QString& etapa) { etapas << etapa; });
    EXPECT_EQ(etapas.join(QLatin1Char('|')),
        QStringLiteral("Clonando Configurações|Clonando Acessos|Clonando Tributos|Clonando Tributos de "
                       "Produtos|Clonando Aliquotas de ICMS"));
    EXPECT_EQ(contagens(tres), origem);
    EXPECT_EQ(valor(QStringLiteral("select min(ORDEM) from ACESSOS where FILIAL = 3")), QStringLiteral("44"));
    // The configuration store draws its next key past the copies.
    EXPECT_GT(valor(QStringLiteral("select gen_id(CONFIG_GENERATOR, 0) from RDB$DATABASE")).toLongLong(),
        valor(QStringLiteral("select max(CHAVE_CONFIG) from CONFIG")).toLongLong() - 1);
}

// A registered branch numbers its own orders and service orders from its first save on; a sequence that an
// installation already had for that code is kept as it stands.
TEST_F(Filiais, NovaFilialNumeraSeusDocumentos)
{
    executarSql({ "create sequence GEN_VEN_BASIC_OS_FILIAL03", "alter sequence GEN_VEN_BASIC_OS_FILIAL03 restart with 40" });
    ASSERT_EQ(nova("LOJA 2"), 2);
    ASSERT_EQ(nova("LOJA 3"), 3);
    QString numero;
    Proximo_Numero_OS(2, QStringLiteral("OS"), numero);
    EXPECT_EQ(numero, QStringLiteral("OS02-1"));
    Proximo_Numero_OS(2, QStringLiteral("OSO"), numero);
    EXPECT_EQ(numero, QStringLiteral("OSO02-1"));
    Proximo_Numero_OS(3, QStringLiteral("OS"), numero);
    EXPECT_EQ(numero, QStringLiteral("OS03-41"));
    for (const char* tipo : { "PED", "ORC" })
        EXPECT_EQ(Valor_Generator_Ped_Orc(2, QString::fromLatin1(tipo)),
            Valor_Generator_Ped_Orc(1, QString::fromLatin1(tipo)))
            << tipo << ": a branch's orders start where a new installation's do";
}

// A source that is no branch is refused, and a clone that fails half-way leaves nothing behind.
TEST_F(Filiais, OrigemInvalidaEFalhaDesfazTudo)
{
    struct Caso {
        const char* texto;
        std::optional<int> filial;
    };
    const Caso casos[]
        = { { "", 1 }, { " 1 ", 1 }, { "99", std::nullopt }, { "1 or 1=1", std::nullopt }, { "abc", std::nullopt } };
    for (const Caso& c : casos)
        EXPECT_EQ(Filial_Clone(QString::fromLatin1(c.texto)), c.filial) << c.texto;
    EXPECT_TRUE(Texto_Filiais_Disponiveis().endsWith(QStringLiteral("Filial: 1 - MATRIZ|")));

    const int dois = nova("LOJA 2");
    EXPECT_THROW(Clona_Filial(99, dois), std::exception);
    // A product tax row already there for the new branch makes the fourth copy fail.
    executarSql({ "insert into PRODUTOS_TRIB (CODIGO_PRODUTO, CODIGO_FILIAL) values ('000000002.75', 2)" });
    EXPECT_THROW(Clona_Filial(1, dois), std::exception);
    EXPECT_EQ(contagens(dois), QStringLiteral("0|0|0|1|0"));
}

// With 19 branches the next one is 20; then no new branch passes the check, while a stored one still saves.
TEST_F(Filiais, LimiteDeVinteFiliais)
{
    executarSql({ "insert into FILIAIS (CODIGO, NOME) with recursive N (I) as (select 2 from RDB$DATABASE union all "
                  "select I + 1 from N where I < 19) select I, 'F' from N" });
    ASSERT_EQ(valor(QStringLiteral("select max(CODIGO) from FILIAIS")), QStringLiteral("19"));
    EXPECT_EQ(nova("LOJA 20"), 20);
    const DefinicaoCadastro d = Cadastro_Filiais();
    const RegistroCadastro r { { "CODIGO", "" }, { "NOME", "LOJA 21" } };
    const auto aviso = Valida_Cadastro(d, r, true);
    ASSERT_TRUE(aviso);
    EXPECT_TRUE(aviso->texto.contains(QStringLiteral("mais de 20 filiais")));
    EXPECT_FALSE(Valida_Cadastro(d, { { "CODIGO", "20" }, { "NOME", "LOJA 20" } }, false));
    EXPECT_EQ(valor(QStringLiteral("select ATIVA from FILIAIS where CODIGO = 20")), QStringLiteral("S"));
}

TEST_F(Filiais, Logotipos)
{
    QDir().mkpath(pasta(QStringLiteral("Dados")));
    const auto criar = [this](const char* nome) {
        QFile f(pasta(QStringLiteral("Dados/") + QLatin1String(nome)));
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write("BM");
    };
    // A new installation has no logos: nothing to copy, and nothing missing.
    EXPECT_EQ(Clona_Logotipos_Filial(1, 2).resultado, ResultadoLogotipos::SemLogotipos);
    criar("Logo_NFe1.bmp");
    EXPECT_EQ(Clona_Logotipos_Filial(1, 2).resultado, ResultadoLogotipos::FaltamOrigem);
    for (const char* nome : { "Logo_Pedido1.bmp", "Logo_Pedido1_MeiaPagina.bmp" })
        criar(nome);
    EXPECT_EQ(Clona_Logotipos_Filial(1, 2).resultado, ResultadoLogotipos::Copiados);
    EXPECT_TRUE(QFile::exists(pasta(QStringLiteral("Dados/Logo_Pedido2_MeiaPagina.bmp"))));
    criar("Logo_Pedido3.bmp");
    EXPECT_EQ(Clona_Logotipos_Filial(1, 3).resultado, ResultadoLogotipos::DestinoExiste);
    EXPECT_FALSE(QFile::exists(pasta(QStringLiteral("Dados/Logo_NFe3.bmp"))));
}

// The screen: F12 with a source that is no branch lists the branches and writes nothing; a good one
// saves, clones and tells it.
TEST_F(Filiais, TelaRecusaOrigemInvalida)
{
    TF_Filiais form;
    QKeyEvent novo(QEvent::KeyPress, Qt::Key_F4, Qt::NoModifier);
    form.previsualizarTecla(&novo);
    form.definirTexto(QStringLiteral("C_Nome"), QStringLiteral("LOJA 2"));
    form.C_Clone->setText(QStringLiteral("7"));
    mensagens().responder(RespOK);
    QKeyEvent gravar(QEvent::KeyPress, Qt::Key_F12, Qt::NoModifier);
    form.previsualizarTecla(&gravar);
    EXPECT_TRUE(mensagens().exibiu(QStringLiteral("O código informado não corresponde a uma filial válida")));
    EXPECT_EQ(valor(QStringLiteral("select count(*) from FILIAIS")), QStringLiteral("1"));
    form.C_Clone->clear();
    mensagens().limpar();
    mensagens().responder(RespOK); // done; a branch without logos has nothing missing to tell
    form.previsualizarTecla(&gravar);
    EXPECT_TRUE(mensagens().exibiu(QStringLiteral("da Filial \"1\" para nova Filial \"2\" realizado com sucesso.")));
    EXPECT_FALSE(mensagens().exibiu(QStringLiteral("Arquivo não encontrado")));
    EXPECT_TRUE(mensagens().inesperadas().isEmpty()) << mensagens().inesperadas().join(QLatin1Char('\n')).toStdString();
    EXPECT_EQ(contagens(2), contagens(1));
}

} // namespace
} // namespace pellurix
