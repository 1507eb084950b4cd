/*
 * Covers the recipient page of the invoice entry: loading a client by code or typed document, the
 * questions asked on the way to the items page, and the carrier and presence fields. The clients
 * inserted by SetUp each stand for one combination of state, document and state registration (IE).
 * Tests change a note in memory, queue the answers for the messages or look-ups they expect, and
 * check both the result code and the fields left in the note. The order matters, since loading a
 * client overwrites fields that a test may want to change afterwards.
 */
#include "nfe/entry/DestinatarioNF.h"
#include "nfe/entry/tests/ApoioEntradaNF.h"
#include "shared/config/Configuracao.h"

namespace pellurix::nfe {
namespace {

class Destinatario : public BaseEntradaNF {
protected:
    void SetUp() override
    {
        BaseEntradaNF::SetUp();
        // Clients 501 and 502 are both ISENTO with a CNPJ but in states that treat exemption
        // differently, 503 has a CPF, and 504 has a real IE and an empty house number. CFOPs 5.102
        // and 6.102 are both registered so that one can be swapped for the other. MATCHING updates
        // a row that already exists instead of failing on it.
        executarSql({
            "INSERT INTO CLIENTES (CODIGO_CLIENTE, NOME, CGC_CPF, INSC_EST_RG, ESTADO, OPERACAO_INDFINAL) VALUES "
            "(501, 'MERCADO SP', '11.222.333/0001-81', 'ISENTO', 'SP', 'REVENDA')",
            "INSERT INTO CLIENTES (CODIGO_CLIENTE, NOME, CGC_CPF, INSC_EST_RG, ESTADO) VALUES (502, 'IGREJA PR', "
            "'11.444.777/0001-61', 'ISENTO', 'PR')",
            "INSERT INTO CLIENTES (CODIGO_CLIENTE, NOME, CGC_CPF, INSC_EST_RG, ESTADO) VALUES (503, 'JOSE', "
            "'529.982.247-25', 'ISENTO', 'DF')",
            "INSERT INTO CLIENTES (CODIGO_CLIENTE, NOME, CGC_CPF, INSC_EST_RG, ESTADO, OPERACAO_INDFINAL, NUMERO) "
            "VALUES (504, 'ATACADO', '60.701.190/0001-04', '12.345-6', 'GO', 'CONSUMIDOR', '')",
            "UPDATE OR INSERT INTO CIDADE (CODIGO_MUNICIPIO_NFE, NOME_MUNICIPIO, NOME_UF) VALUES (5208707, "
            "'GOIANIA', 'GOIAS') MATCHING (CODIGO_MUNICIPIO_NFE)",
            "UPDATE OR INSERT INTO NAT_OPER (CODIGO_NATUREZA, FINALIDADE) VALUES (5.102, 'VENDA') MATCHING "
            "(CODIGO_NATUREZA)",
            "UPDATE OR INSERT INTO NAT_OPER (CODIGO_NATUREZA, FINALIDADE) VALUES (6.102, 'VENDA') MATCHING "
            "(CODIGO_NATUREZA)",
        });
    }
    // Loads a client as if its code had just been typed. The indicator starts at 0 so that a value
    // set by the load can be noticed.
    NotaEntrada cliente(const char* codigo)
    {
        NotaEntrada nota;
        nota.cab.codigoCliente = QString::fromLatin1(codigo);
        nota.cab.indiceIndicadorIE = 0;
        Carrega_Cliente_NF(nota);
        return nota;
    }
};

TEST_F(Destinatario, IsentoConformeAUFEDocumento)
{
    // SP does not take exempt recipients, so ISENTO is wiped and the client becomes a
    // non-contributor. The missing IE also outweighs the REVENDA stored for this client, giving
    // motive 1.
    const NotaEntrada sp = cliente("501");
    EXPECT_EQ(sp.cab.nomeCliente, QStringLiteral("MERCADO SP"));
    EXPECT_TRUE(sp.cab.inscEstRg.isEmpty());
    EXPECT_EQ(sp.cab.indiceIndicadorIE, IndicadorNaoContribuinte);
    EXPECT_FALSE(sp.cab.isentoIE);
    EXPECT_EQ(sp.wizard.TipoContribuinte, 1);
    EXPECT_EQ(sp.cab.indiceMotivo, 1); // without IE: final consumer

    // PR does take exempt recipients, so the same ISENTO text leads to the exempt indicator here.
    const NotaEntrada pr = cliente("502");
    EXPECT_EQ(pr.cab.indiceIndicadorIE, IndicadorIsento);
    EXPECT_TRUE(pr.cab.isentoIE);

    // Built by hand because the helper resets the indicator to 0. With a CPF the load still clears
    // ISENTO but must leave the indicator as it was, here 2.
    NotaEntrada cpf;
    cpf.cab.codigoCliente = QStringLiteral("503");
    cpf.cab.indiceIndicadorIE = 2;
    Carrega_Cliente_NF(cpf);
    EXPECT_TRUE(cpf.cab.inscEstRg.isEmpty());
    EXPECT_EQ(cpf.cab.indiceIndicadorIE, 2);

    // The IE keeps its digits only, 12.345-6 becoming 123456, and an empty house number is
    // replaced by 0.
    const NotaEntrada go = cliente("504");
    EXPECT_EQ(go.cab.inscEstRg, QStringLiteral("123456"));
    EXPECT_EQ(go.cab.numero, QStringLiteral("0"));
    EXPECT_EQ(go.cab.ufDestinatario, QStringLiteral("GO"));

    // An empty UF counts as one that refuses exempt recipients. The check after the loop uses
    // lower case to show that case is ignored.
    for (const char* uf : { "", "AM", "BA", "CE", "GO", "MG", "MS", "MT", "PA", "PE", "RN", "SE", "SP" })
        EXPECT_FALSE(UF_Aceita_Destinatario_Isento(QString::fromLatin1(uf))) << uf;
    EXPECT_TRUE(UF_Aceita_Destinatario_Isento(QStringLiteral("pr")));
}

TEST_F(Destinatario, DocumentoDigitadoCarregaOuMantem)
{
    NotaEntrada nota;
    nota.cab.codigoCliente = QStringLiteral("1");
    nota.cab.nomeCliente = QStringLiteral("CONSUMIDOR");
    // Only 13 digits so far, so no look-up result may replace the client on the page. The next
    // call adds the 14th digit and loads client 502.
    CNPJ_CPF_Digitado(nota, QStringLiteral("11.444.777/0001-6"));
    EXPECT_EQ(nota.cab.codigoCliente, QStringLiteral("1"));
    CNPJ_CPF_Digitado(nota, QStringLiteral("11.444.777/0001-61"));
    EXPECT_EQ(nota.cab.codigoCliente, QStringLiteral("502"));
    EXPECT_EQ(nota.cab.nomeCliente, QStringLiteral("IGREJA PR"));

    NotaEntrada desconhecido;
    desconhecido.cab.codigoCliente = QStringLiteral("1");
    desconhecido.cab.nomeCliente = QStringLiteral("CONSUMIDOR");
    // A complete document that nobody is registered under: what the user already has on the page
    // stays.
    CNPJ_CPF_Digitado(desconhecido, QStringLiteral("11.111.111/1111-11"));
    EXPECT_EQ(desconhecido.cab.codigoCliente, QStringLiteral("1"));
    EXPECT_EQ(desconhecido.cab.nomeCliente, QStringLiteral("CONSUMIDOR"));
    desconhecido.cab.nomeCliente = QStringLiteral("FULANO");
    // Eleven digits make it a CPF. The typed name survives, and the indicator becomes
    // non-contributor although no client was found.
    CNPJ_CPF_Digitado(desconhecido, QStringLiteral("111.111.111-11"));
    EXPECT_EQ(desconhecido.cab.nomeCliente, QStringLiteral("FULANO"));
    EXPECT_EQ(desconhecido.cab.indiceIndicadorIE, IndicadorNaoContribuinte);

    // A quote in the document reaches the look-up as a value.
    CNPJ_CPF_Digitado(desconhecido, QStringLiteral("1' OR '1'='1 1234567890"));
    EXPECT_EQ(desconhecido.cab.codigoCliente, QStringLiteral("1"));
}

TEST_F(Destinatario, DevolucaoSemChaveNuncaChegaAosItens)
{
    NotaEntrada nota = cliente("504");
    // The index is zero-based, so 3 selects the option labelled "4-Devolução".
    nota.cab.finalidadeIndice = 3;
    mensagens().responder(RespOK);
    EXPECT_EQ(ProsseguirParaItensClick(nota, servicos), ResultadoProsseguir::PedirChaveReferenciada);
    EXPECT_TRUE(mensagens().exibiu(t("4-Devolução")));
    EXPECT_TRUE(nota.cab.chaveReferenciadaVisivel);
    // The missing key has to stop the flow before any service is called, not after a validation.
    EXPECT_TRUE(servicos.chamadas.isEmpty());
    EXPECT_NE(nota.pagina, PaginaItens);

    // The busy flag is tested first: the key is still missing, yet no answer is queued because no
    // message may appear.
    nota.bOcupado = true;
    EXPECT_EQ(ProsseguirParaItensClick(nota, servicos), ResultadoProsseguir::Ocupado);
}

TEST_F(Destinatario, PerguntasDaInscricaoEstadual)
{
    // A contributor without an IE is a contradiction, which is what triggers the question.
    NotaEntrada nota;
    nota.cab.cnpjCpf = QStringLiteral("11.222.333/0001-81");
    nota.cab.estado = QStringLiteral("MG");
    nota.cab.endereco = QStringLiteral("RUA A");
    nota.cab.indiceIndicadorIE = IndicadorContribuinte;
    // Corrigir: indicator 9 and no further question.
    mensagens().responder(RespNao);
    EXPECT_EQ(ProsseguirParaItensClick(nota, servicos), ResultadoProsseguir::Itens);
    EXPECT_EQ(nota.cab.indiceIndicadorIE, IndicadorNaoContribuinte);
    // Exactly one message proves that correcting the indicator ends the questions; it also makes
    // the index below valid. The second button, answered by RespNao, is the one labelled Corrigir.
    ASSERT_EQ(mensagens().registros().size(), 1);
    EXPECT_EQ(mensagens().registros()[0].botoes[1].left(9), QStringLiteral("&Corrigir"));
    EXPECT_EQ(nota.pagina, PaginaItens);

    // Exempt in SP: Voltar stops on the recipient page.
    mensagens().limpar();
    // Client 502 is loaded in PR to get the exempt indicator, and only then moved to SP. Loading
    // it with SP already set would not leave that combination.
    NotaEntrada sp = cliente("502");
    sp.cab.estado = QStringLiteral("SP");
    mensagens().responder(RespSim);
    EXPECT_EQ(ProsseguirParaItensClick(sp, servicos), ResultadoProsseguir::Voltar);
    EXPECT_TRUE(mensagens().exibiu(t("A SEFAZ de SP não aceita")));

    // IE typed without indicator 1: Prosseguir leaves it, the validation runs.
    mensagens().limpar();
    NotaEntrada ie = cliente("504");
    ie.cab.indiceIndicadorIE = IndicadorNaoContribuinte;
    mensagens().responder(RespSimTodos);
    // Making the validation fail is how the test sees that it was reached: Recusado can only be
    // returned if Prosseguir went on to it.
    servicos.validaDestinatario = false;
    EXPECT_EQ(ProsseguirParaItensClick(ie, servicos), ResultadoProsseguir::Recusado);
    EXPECT_EQ(ie.cab.indiceIndicadorIE, IndicadorNaoContribuinte);
    EXPECT_TRUE(mensagens().exibiu(t("Inscrição Estadual Informada")));
}

TEST_F(Destinatario, CidadeSugeridaECFOPPelaUF)
{
    // The suggestion needs this setting switched on; with the company in GO the suggested city is
    // Goiânia.
    ConfigGrava(QStringLiteral("EMPRESA-UF"), QStringLiteral("GO"), QStringLiteral("N"));
    ConfigGrava(QStringLiteral("NFE_SUGERIR_CIDADE_DF_GO"), QStringLiteral("S"), QStringLiteral("N"));
    NotaEntrada nota;
    // No address, city or state is given, so the page fills them with the suggestion. Company and
    // recipient are then both in GO, hence operation 0.
    nota.cab.cnpjCpf = QStringLiteral("529.982.247-25");
    EXPECT_EQ(ProsseguirParaItensClick(nota, servicos), ResultadoProsseguir::Itens);
    EXPECT_EQ(nota.cab.cep, QStringLiteral("74000-000"));
    EXPECT_EQ(nota.cab.codigoCidade, QStringLiteral("5208707"));
    EXPECT_EQ(nota.cab.cidade, QStringLiteral("GOIANIA"));
    EXPECT_EQ(nota.wizard.OperacaoDest, 0);

    // PR differs from the company's GO, so the operation becomes interstate, 1, and the CFOP's
    // first digit goes from 5 to 6: 5,102 becomes 6,102.
    NotaEntrada fora;
    fora.cab.cnpjCpf = QStringLiteral("529.982.247-25");
    fora.cab.endereco = QStringLiteral("RUA B");
    fora.cab.estado = QStringLiteral("PR");
    fora.botoes.edCFOP = QStringLiteral("5,102");
    EXPECT_EQ(ProsseguirParaItensClick(fora, servicos), ResultadoProsseguir::Itens);
    EXPECT_EQ(fora.botoes.edCFOP, QStringLiteral("6,102"));
    EXPECT_EQ(fora.wizard.OperacaoDest, 1);
    // SetUp registers no 6.405 to swap to, so the CFOP stays as typed and the user is asked to
    // choose the destination.
    fora.botoes.edCFOP = QStringLiteral("5,405");
    EXPECT_EQ(ProsseguirParaItensClick(fora, servicos), ResultadoProsseguir::EscolherDestino);
    EXPECT_EQ(fora.botoes.edCFOP, QStringLiteral("5,405"));
}

TEST_F(Destinatario, TransportadoraVaziaFicaUm)
{
    NotaEntrada nota;
    // The cancelled look-up leaves the carrier field with nothing to use, and it falls back to
    // code 1.
    consultas().cancelar();
    Transportadora_Saida(nota);
    EXPECT_EQ(nota.cab.transportadora, QStringLiteral("1"));
    EXPECT_EQ(nota.cab.transportadoraNome, QStringLiteral("SEM TRANSPORTADORA"));
    EXPECT_EQ(consultas().registros().size(), 1); // carrier "0" does not exist

    // An unknown code and the look-up button take the look-up's row (its fields by the form's prefix);
    // the button cancelled keeps the fields.
    const QVariantMap escolhida { { QStringLiteral("TabTranspConsCODIGO"), 7 },
        { QStringLiteral("TabTranspConsNOME"), QStringLiteral("RAPIDO CARGAS") },
        { QStringLiteral("TabTranspConsPLACA"), QStringLiteral("ABC1D23") } };
    consultas().escolher(escolhida);
    nota.cab.transportadora = QStringLiteral("99");
    Transportadora_Saida(nota);
    // The three fields are joined so that one comparison covers code, name and plate.
    EXPECT_EQ(nota.cab.transportadora + nota.cab.transportadoraNome + nota.cab.placa,
        QStringLiteral("7RAPIDO CARGASABC1D23"));
    consultas().cancelar();
    EXPECT_FALSE(Consultar_TransportClick(nota));
    EXPECT_EQ(nota.cab.transportadoraNome, QStringLiteral("RAPIDO CARGAS"));
    consultas().escolher(escolhida);
    EXPECT_TRUE(Consultar_TransportClick(nota));

    // Index 4 gives code 5. Index 9 has no code, so the second call must leave the 5 from the
    // first in place.
    QString codigo = QStringLiteral("X");
    Codigo_Indicador_Presenca(4, codigo);
    EXPECT_EQ(codigo, QStringLiteral("5"));
    Codigo_Indicador_Presenca(9, codigo);
    EXPECT_EQ(codigo, QStringLiteral("5"));
}

} // namespace
} // namespace pellurix::nfe
