/*
 * Runs the conditions built from a turnover filter against real rows and compares the document
 * keys that survive. Each test is a table of cases: a case adjusts a filter or supplies one extra
 * condition, mantidos turns it into a query, and the answer is a comma-separated list of keys. The
 * documents differ in kind, branch, client, seller, settlement, cancellation, delivery and shift,
 * so a wrong condition changes the list. Changing one of them therefore means going through the
 * expected lists of the three tests again.
 */
#include "reports/turnover/tests/GiroTeste.h"
#include "shared/core/Erros.h"

#include <functional>

namespace pellurix::teste {
namespace {

// Documents of June 2024 that tell the filters apart.
const std::vector<GiroDoc> kClausulaDocs {
    { 301, "PED", 1, 101, 5, "2024-06-01", "Q", "2024-06-20", "N", "S", "01", "10", "0", "0" },
    { 302, "PED", 2, 102, 12, "2024-06-02", "F", nullptr, "N", "N", "02", "10", "0", "0" },
    { 303, "ORC", 1, 103, 5, "2024-06-03", "F", nullptr, "N", "N", "01", "10", "0", "0" },
    { 304, "NF", 1, 101, 5, "2024-06-04", "Q", "2024-07-01", "S", "N", "01", "10", "0", "0" },
    { 305, "NFC", 2, 103, 12, "2024-06-05", "Q", "2024-06-05", "N", "S", "01", "10", "0", "0" },
    { 306, "PED", 1, 101, 5, "2024-06-06", "Q", "2024-06-06", "S", "N", "01", "10", "0", "0" },
    { 307, "NFS", 1, 102, 5, "2024-06-07", "Q", "2024-06-07", "N", "N", "01", "10", "0", "0" },
    { 308, "NFS", 1, 102, 5, "2024-06-08", "Q", "2024-06-08", "N", "N", "01", "10", "0", "0" },
    { 309, "NF", 1, 101, 5, "2024-06-09", "Q", "2024-06-09", "N", "N", "01", "0", "0", "0" },
    { 310, "NFC", 1, 101, 5, "2024-06-10", "Q", "2024-06-10", "N", "N", "01", "10", "0", "0" },
};

// Stores the documents without items or payment plans, since the conditions tested here look only
// at the sale and its NFS-e row.
class FiltrosGiro : public GiroBase {
protected:
    void SetUp() override
    {
        GiroBase::SetUp();
        if (HasFatalFailure())
            return;
        gravarDocumentos(kClausulaDocs, {}, {});
        // 307 has an issue date and status A; 308 has no issue date and status C. The doubled
        // apostrophe is SQL quoting, so the stored text is D'AGUA.
        executarSql({ "INSERT INTO VEN_NFS_T1 (CHAVE_TABELA_T1C1, DATA_RPS_T1C2, NR_RPS_T1C3, DATA_HORA_NF_T1C4, "
                      "SERV_DESCRICAO_T1C10, STATUS_T1C44, FILIAL_T1C45) VALUES (307, '2024-06-07', 1, "
                      "'2024-06-09 10:00:00', 'LIMPEZA DE PISO', 'A', 1)",
            "INSERT INTO VEN_NFS_T1 (CHAVE_TABELA_T1C1, DATA_RPS_T1C2, NR_RPS_T1C3, SERV_DESCRICAO_T1C10, "
            "STATUS_T1C44, "
            "FILIAL_T1C45) VALUES (308, '2024-06-08', 2, 'ACABAMENTO D''AGUA', 'C', 1)",
            // 309 the record of a voided number, 310 a note whose number was voided in a range.
            "UPDATE VEN_BASIC SET VINCULO_DOC = 'INUTILIZAR-309' WHERE CHAVE_TABELA = 309",
            "INSERT INTO VEN_NF (CHAVE_TABELA, STATUS_NF) VALUES (309, '102')",
            "INSERT INTO VEN_NF (CHAVE_TABELA, STATUS_NF) VALUES (310, '102')" });
    }
    // The keys of the documents the shared conditions and the extra one keep, in order.
    QString mantidos(const FiltroGiroDeVendas& f, TipoGiro tipo, const Condicao& extra = {})
    {
        // The sales period is passed as two dates, while the NFS-e period travels inside the
        // filter, which is how a case below can narrow it.
        const pellurix::ClausulasGiro c = DadosDoFiltro(f, tipo, QDate(2024, 6, 1), QDate(2024, 6, 30));
        ComandoGiro s;
        // LIST joins the keys in the order the inner query delivers them, so the sorting belongs
        // inside the parentheses. Keys above 300 keep other sales out, and the left join keeps
        // sales that have no NFS-e row. When nothing matches, the result is an empty text.
        s << "SELECT LIST(CHAVE_TABELA, ',') FROM (SELECT VB.CHAVE_TABELA FROM VEN_BASIC VB"
          << "LEFT JOIN VEN_NFS_T1 VN ON (VN.CHAVE_TABELA_T1C1 = VB.CHAVE_TABELA) WHERE VB.CHAVE_TABELA > 300";
        // The NFS-e report has its own conditions and its own ordering; the other kinds sort by
        // key. In both branches the extra condition must come before the ordering to remain part
        // of the WHERE.
        if (tipo == TipoGiro::NFSe)
            s << c.nfse << extra << c.ordemNFSe << ")";
        else
            s << c.tipoDoc << c.andamento << c.periodo << c.turno << c.status << extra << "ORDER BY 1)";
        return valorSql(s.sql(), s.valores());
    }
};

TEST_F(FiltrosGiro, CadaFiltroMantemSeusDocumentos)
{
    struct Caso {
        const char* nome;
        std::function<void(FiltroGiroDeVendas&)> ajuste;
        const char* esperado;
    };
    // By default only orders count: 306 is an order too but is cancelled, and 303 is a quotation.
    // By settlement date 302 goes, having none. Clearing both statuses filters nothing and still
    // gives 301 and 302, whereas clearing the document types gives no document at all. The shift
    // is matched despite the blanks around it.
    const Caso casos[] = {
        { "padrão: pedidos não cancelados", [](FiltroGiroDeVendas&) {}, "301,302" },
        { "data de quitação", [](FiltroGiroDeVendas& f) { f.TipoData = 1; }, "301" },
        { "só quitadas", [](FiltroGiroDeVendas& f) { f.StatusFechadas = false; }, "301" },
        { "só fechadas", [](FiltroGiroDeVendas& f) { f.StatusQuitadas = false; }, "302" },
        { "nenhum status", [](FiltroGiroDeVendas& f) { f.StatusQuitadas = f.StatusFechadas = false; }, "301,302" },
        { "orçamentos",
            [](FiltroGiroDeVendas& f) {
                f.TipoDocVendas = false;
                f.TipoDocOrcamentos = true;
            },
            "303" },
        // The cancelled NF-e 304 and the voided numbers 309 and 310 are no sales.
        { "NF-e e NFC-e válidas", [](FiltroGiroDeVendas& f) { f.TipoDocNFe = f.TipoDocNFCe = true; }, "301,302,305" },
        { "NFS-e validada ou pendente",
            [](FiltroGiroDeVendas& f) {
                // Orders are on by default and have to be turned off to see the NFS-e alone; 308
                // stays out because of its status C.
                f.TipoDocVendas = false;
                f.TipoDocNFSe = true;
            },
            "307" },
        { "nenhum tipo", [](FiltroGiroDeVendas& f) { f.TipoDocVendas = false; }, "" },
        { "entregues", [](FiltroGiroDeVendas& f) { f.Andamento = 1; }, "301" },
        { "não entregues", [](FiltroGiroDeVendas& f) { f.Andamento = 2; }, "302" },
        { "turno 02", [](FiltroGiroDeVendas& f) { f.Turno = QStringLiteral(" 02 "); }, "302" },
    };
    for (const Caso& c : casos) {
        // A fresh filter for each case, so one adjustment cannot carry over to the next.
        FiltroGiroDeVendas f = filtroDoAno(TipoGiro::Produto);
        c.ajuste(f);
        EXPECT_EQ(mantidos(f, TipoGiro::Produto), t(c.esperado)) << c.nome;
    }
}

TEST_F(FiltrosGiro, FaixasListasEVendedoresValidados)
{
    FiltroGiroDeVendas f = filtroDoAno(TipoGiro::Produto);
    // With these kinds on, the starting set is 301, 302, 303 and 305; 304 is cancelled, and 309
    // and 310 are voided. The extra conditions narrow those four.
    f.TipoDocNFe = f.TipoDocNFCe = f.TipoDocOrcamentos = true;
    struct Caso {
        const char* nome;
        Condicao condicao;
        const char* esperado;
    };
    // A list in the initial field makes the final one irrelevant: "1, 2" ignores the 9. A blank
    // end sets no upper limit, so clients 102 and 103 stay with 101. The unknown seller 99 adds
    // nothing to the list. The code with an apostrophe matches no row, but the query must still
    // run.
    const Caso casos[] = {
        { "filiais 2 a 2", faixaGiro(t("VB.FILIAL"), t("2"), t("2"), ChaveGiro::Inteiro), "302,305" },
        { "lista de filiais", faixaOuListaGiro(t("VB.FILIAL"), t("1, 2"), t("9"), false), "301,302,303,305" },
        { "cliente só inicial", faixaGiro(t("VB.CODIGO_CLIENTE"), t("101"), t(" "), ChaveGiro::Inteiro),
            "301,302,303,305" },
        { "clientes 102 a 103", faixaGiro(t("VB.CODIGO_CLIENTE"), t("102"), t("103"), ChaveGiro::Inteiro),
            "302,303,305" },
        { "vendedores 5 a 5", faixaVendedorGiro(t("VB.CODIGO_VENDEDOR"), t("5"), t("5")), "301,303" },
        // An unknown first seller becomes 0, which widens the range downwards.
        { "vendedor desconhecido", faixaVendedorGiro(t("VB.CODIGO_VENDEDOR"), t("7"), t("5")), "301,303" },
        { "lista de vendedores", faixaOuListaGiro(t("VB.CODIGO_VENDEDOR"), t("12,99"), {}, true), "302,305" },
        { "código com aspa", faixaGiro(t("VB.ENTREGADOR"), t("O'B"), t("O'Z"), ChaveGiro::Texto), "" },
    };
    for (const Caso& c : casos)
        EXPECT_EQ(mantidos(f, TipoGiro::Produto, c.condicao), t(c.esperado)) << c.nome;
    // Text that is no whole number is refused while the condition is being built, before any query
    // runs.
    EXPECT_THROW(faixaGiro(t("VB.FILIAL"), t("1;DROP"), t("2"), ChaveGiro::Inteiro), pellurix::Erro);
}

TEST_F(FiltrosGiro, NFSePorDataStatusTextoEOrdem)
{
    struct Caso {
        const char* nome;
        std::function<void(FiltroGiroDeVendas&)> ajuste;
        const char* esperado;
    };
    // Ordering 6 goes by status, A before C; ordering 5 goes by service, ACABAMENTO before
    // LIMPEZA. By issue date 308 drops out even with cancelled notes included, because it has
    // none. A period ending on 6 June misses 307, dated the 7th.
    const Caso casos[] = {
        { "validadas e pendentes", [](FiltroGiroDeVendas&) {}, "307" },
        { "todas por status",
            [](FiltroGiroDeVendas& f) {
                f.NFSeCanceladas = true;
                f.NFSeOrdenacao = t("6");
            },
            "307,308" },
        { "todas por serviço",
            [](FiltroGiroDeVendas& f) {
                f.NFSeCanceladas = true;
                f.NFSeOrdenacao = t("5");
            },
            "308,307" },
        { "data de emissão sem NF",
            [](FiltroGiroDeVendas& f) {
                f.NFSeCanceladas = true;
                f.NFSeTipoData = t("1");
            },
            "307" },
        { "serviço contém",
            [](FiltroGiroDeVendas& f) {
                f.NFSeCanceladas = true;
                f.NFSeDescServico = t("D'AGUA");
            },
            "308" },
        { "fora do período", [](FiltroGiroDeVendas& f) { f.NFSeDataFim = t("06/06/2024"); }, "" },
    };
    for (const Caso& c : casos) {
        FiltroGiroDeVendas f = filtroGiroInicial(TipoGiro::NFSe, 1, {});
        f.NFSeDataIni = t("01/06/2024");
        f.NFSeDataFim = t("30/06/2024");
        // Runs after the dates are set, so that a case can replace the end of the period.
        c.ajuste(f);
        EXPECT_EQ(mantidos(f, TipoGiro::NFSe), t(c.esperado)) << c.nome;
    }
}

} // namespace
} // namespace pellurix::teste
