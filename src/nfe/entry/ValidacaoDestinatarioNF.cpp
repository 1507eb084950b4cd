/*
 * Checks the recipient, header and item taxation of an NF before the entry screen moves on.
 * Valida_Cliente tidies the header, then runs its checks in order and stops at the first refusal,
 * leaving the field to focus in nota.paineis.campoFoco. When they pass it recalculates closing and
 * taxes and changes the page. Some checks also correct the header, so later ones must read the
 * fields after earlier ones have run. Valida_Tributacao_Itens is a separate step on the items' CST
 * and CSOSN.
 */
#include "nfe/entry/ValidacaoDestinatarioNF.h"

#include "nfe/entry/CompatibilidadeCST.h"
#include "nfe/entry/FechamentoNF.h"
#include "nfe/entry/RegrasImpostos.h"
#include "platform/Relogio.h"
#include "shared/core/Erros.h"
#include "shared/data/SqlGenerico.h"
#include "shared/documentos/ChecagemCliente.h"
#include "shared/documentos/CpfCnpj.h"
#include "shared/fiscal/CidadesCnae.h"
#include "shared/fiscal/RegrasFiscais.h"
#include "shared/fiscal/TabelasFiscais.h"
#include "shared/mensagens/ExibeMsg.h"
#include "shared/texto/Texto.h"
#include "shared/texto/Utf8.h"

namespace pellurix::nfe {

namespace {

// Shows the message, records the field to focus and returns false, so a check can refuse in one
// statement. With `pagina5` it also brings up the header page, where the field is.
bool recusa(
    NotaEntrada& nota, const QString& texto, const QString& titulo, int tipo, const char* campo, bool pagina5 = false)
{
    ExibeMsg(texto, titulo, tipo);
    nota.paineis.campoFoco = QString::fromLatin1(campo);
    if (pagina5)
        Muda_Pagina(nota, PaginaCabecalho);
    return false;
}

// The city of another state: the user changes the city, or the state is corrected to the city's.
bool confereCidadeUF(NotaEntrada& nota)
{
    CabecalhoNF& c = nota.cab;
    // No city code yet: the required fields below say what is missing (an empty pair would read "() ... ()").
    if (c.codigoCidade.trimmed().isEmpty() || Municipio_Pertence_UF(c.codigoCidade, c.estado))
        return true;
    const QString codigo = c.codigoCidade.trimmed();
    // The state the city is registered under, offered to the user as the correction.
    const QString uf = MostraCampo_Txt(
        QStringLiteral("CIDADE"), QStringLiteral("CODIGO_MUNICIPIO_NFE"), codigo, QStringLiteral("UF_SIGLA"))
                           .trimmed();
    const int r = ExibeMsg(t("O Código do Município informado (") + codigo + t(")|")
            + t("não pertence à UF informada (") + c.estado + t(")."),
        t("Código Município e UF"), MsgPersonalizada, 16,
        QStringLiteral("&Trocar Cidade|Arial|12|$00FFDBAE|ESC|Volte e escolha outra cidade"),
        QStringLiteral("&Corrigir p/ UF (") + uf
            + QStringLiteral(")|Arial|12|$00C1FFC1|F12|Corrigir UF automaticamente para ") + uf);
    // RespSim belongs to the first button, changing the city: the check fails and the city code
    // gets the focus.
    if (r == RespSim) {
        Muda_Pagina(nota, PaginaCabecalho);
        nota.paineis.campoFoco = QStringLiteral("C_Cod_Cidade");
        return false;
    }
    // The second button corrects the state, only if the city's state is in the known list; both
    // header fields change together so they do not disagree.
    if (r == RespNao && Indice_UF(uf) >= 0) {
        c.ufDestinatario = uf;
        c.estado = uf;
    }
    return true;
}

} // namespace

bool Verifica_Codigo_Cidade(const NotaEntrada& nota)
{
    const QString codigo = nota.cab.codigoCidade.trimmed();
    if (codigo.isEmpty()) {
        ExibeMsg(t("O código da cidade do destinatário deve ser preenchido."), t("ERRO CÓD. CIDADE"), MsgErro);
        return false;
    }
    // The lookup reads the key column back, so an empty answer means no such city. Non-numeric
    // text is refused without going to the database.
    if (!Somente_Numeros(codigo)
        || MostraCampo_Txt(QStringLiteral("CIDADE"), QStringLiteral("CODIGO_MUNICIPIO_NFE"), codigo,
            QStringLiteral("CODIGO_MUNICIPIO_NFE"))
               .trimmed()
               .isEmpty()) {
        ExibeMsg(t("Código Município inexistente"), t("ERRO CÓDIGO MUNICÍPIO"), MsgErro);
        return false;
    }
    return true;
}

bool Valida_Cliente(NotaEntrada& nota)
{
    CabecalhoNF& c = nota.cab;
    // Drops the focus left by an earlier attempt; a name here afterwards comes from this run.
    nota.paineis.campoFoco.clear();
    // The texts are cleaned before anything is tested, and the cleaned values stay in the header
    // even when a later check refuses.
    c.numero = Troca_Especiais_Por_Ponto(c.numero);
    c.complemento = Troca_Especiais_Por_Ponto(c.complemento);
    c.nomeCliente = Troca_Especiais_Por_Ponto(c.nomeCliente);
    c.endereco = Troca_Especiais_Por_Ponto(c.endereco);
    c.bairro = Troca_Especiais_Por_Ponto(c.bairro);

    TChecaCPF_CNPJ checador;
    // The checker is kept silent because the refusals below show their own messages.
    checador.setExibirMensagem(false);
    checador.setTexto(c.cnpjCpf);
    // The checker's form of the number replaces the typed one, so the registration check further
    // down uses it too.
    c.cnpjCpf = checador.Texto();
    // A recipient abroad ("EX") needs neither CPF/CNPJ nor a city that matches its state.
    if (c.estado.trimmed().toUpper() != QLatin1String("EX")) {
        if (c.cnpjCpf.trimmed().isEmpty())
            return recusa(nota, t("Por favor, informe o CPF/CNPJ do Destinatário."), t("CPF/CNPJ Não Informado"),
                MsgAviso, "C_CNPJ_CPF");
        if (!checador.Valida())
            return recusa(nota, t("O CPF/CNPJ do Destinatário é inválido.|Por favor, informe novamente."),
                t("CPF/CNPJ Inválido"), MsgAviso, "C_CNPJ_CPF");
        if (!confereCidadeUF(nota))
            return false;
    }

    QStringList cfops;
    for (const ItemNF& item : nota.itens)
        cfops << item.CFOP_ITENS;
    // Two values of the purpose index, or an item with a coupon CFOP, make the referenced key
    // mandatory; one such item is enough.
    if ((c.finalidadeIndice == 1 || c.finalidadeIndice == 3 || Possui_Item_CFOP_Cupom_Fiscal(cfops))
        && c.chaveReferenciada.trimmed().isEmpty())
        return recusa(nota,
            t("Esta NF tem outra NF referenciada,|é necessário informar o Arquivo ou Chave Referenciados.||"
              "MSG-17022016163617"),
            t("Chave NF referenciada"), MsgErro, "C_Chave_NF_Referenciada");
    // This is the list position, 0 to 2, standing for the indicators 1, 2 and 9; -1 means nothing
    // was chosen.
    if (c.indiceIndicadorIE < 0 || c.indiceIndicadorIE > 2)
        return recusa(nota, t("Indicador da IE tem que ser 1, 2 ou 9|MSG-01072016112553"), t("ERRO INDICADOR DA IE"),
            MsgErro, "CB_Indicador_IE");
    // An address number that is not a whole number becomes "0" instead of being refused: "S/N" and
    // "120A" both end as "0".
    bool inteiro = false;
    c.numero.trimmed().toLongLong(&inteiro);
    if (!inteiro)
        c.numero = QStringLiteral("0");

    // Holds pointers into the header, valid because the table lives only for the loop below. Its
    // order decides which blank field is reported first.
    struct Obrigatorio {
        const QString* valor;
        const char* texto;
        const char* titulo;
        const char* campo;
    };
    for (const Obrigatorio& o : { Obrigatorio { &c.endereco, "Campo ENDEREÇO DO DESTINATÁRIO é obrigatório",
                                      "FALTA DE ENDEREÇO DO DESTINATÁRIO", "C_EnderecoCli" },
             Obrigatorio { &c.bairro, "Campo BAIRRO DO DESTINATÁRIO é obrigatório", "FALTA DE BAIRRO DO DESTINATÁRIO",
                 "C_BairroCli" },
             Obrigatorio { &c.cidade, "Campo CIDADE DO DESTINATÁRIO é obrigatório.", "FALTA DE CIDADE DO DESTINATÁRIO",
                 "C_CidadeCli" },
             Obrigatorio { &c.estado, "Campo ESTADO DO DESTINATÁRIO é obrigatório.", "FALTA DE ESTADO DO DESTINATÁRIO",
                 "C_Estado" } })
        if (o.valor->trimmed().isEmpty())
            return recusa(nota, t(o.texto), t(o.titulo), MsgErro, o.campo);
    // Only digits are counted, so "12345-678" passes with its hyphen.
    if (Somente_Digitos(c.cep).size() != 8)
        return recusa(nota, t("Campo CEP é obrigatório e tem que possuir 8 dígitos"),
            t("FALTA DE CEP OU CEP INCOMPLETO"), MsgErro, "C_CEPcli");
    // Read only now because the city check above may have replaced the state.
    const QString uf = c.estado.trimmed().toUpper();
    // A blank state registration is accepted; one that is filled in must fit the state and the
    // document number.
    if (!c.inscEstRg.trimmed().isEmpty() && !Valida_Inscricao_Estadual(c.cnpjCpf, c.inscEstRg, uf)) {
        Muda_Pagina(nota, PaginaCabecalho);
        nota.paineis.campoFoco = QStringLiteral("C_InscEstRg");
        return false;
    }
    bool numero = false;
    // The field may hold code and name; the first four characters carry the code, so "1058 -
    // Brasil" gives 1058.
    const int pais = c.codigoPais.trimmed().left(4).toInt(&numero);
    if (!numero || Indice_Pais(pais) < 0)
        return recusa(nota, t("Código país informado é inválido"), t("ERRO CÓDIGO PAÍS"), MsgErro, "CB_Pais", true);
    // Refuses when both sides are equal: "EX" with 1058, or a Brazilian state with another
    // country. "SP" with 1058 and "EX" with another code pass.
    if ((uf == QLatin1String("EX")) == (pais == 1058))
        return recusa(nota,
            t("Se estiver tentando fazer uma NF para o EXTERIOR, |então o [País] do Destinatário/Remetente tem que ser "
              "DIFERENTE de 1058(Brasil) |e a UF do Destinatário tem que ser EXTERIOR"),
            t("ERRO UF DESTINATÁRIO/CÓDIGO PAÍS"), MsgErro, "CB_Pais", true);
    // Runs for a recipient abroad as well, since it is outside the "EX" exception above.
    if (!Verifica_Codigo_Cidade(nota)) {
        nota.paineis.campoFoco = QStringLiteral("C_Cod_Cidade");
        return false;
    }
    if (c.nomeCliente.trimmed().isEmpty())
        return recusa(nota, t("O campo cliente deve ser preenchido."), t("ERRO CÓD. CLIENTE"), MsgErro, "C_NomeCli");
    if (Texto_Operacao(c.operacaoIndice).isEmpty())
        return recusa(
            nota, t("O campo operação deve ser preenchido."), t("ERRO CAMPO OPERAÇÃO"), MsgErro, "CB_Operacao");
    if (c.codigoCliente.trimmed().isEmpty())
        return recusa(nota, t("Codigo de cliente não pode ser em branco.|Tecle F6 para escolher cliente"),
            t("ERRO CÓD. CLIENTE"), MsgErro, "C_CNPJ_CPF");
    // A code being filled in is not enough: the client must exist in the register, and an empty
    // answer means it does not.
    if (Consulta_Valor_SQL(QStringLiteral("SELECT CODIGO_CLIENTE FROM CLIENTES WHERE CODIGO_CLIENTE = ?"),
            { c.codigoCliente.trimmed().toInt() })
            .toString()
            .isEmpty())
        return recusa(nota, t("Codigo de cliente não encontrado.|Tecle F6 para escolher cliente"),
            t("ERRO CÓD. CLIENTE"), MsgErro, "C_CNPJ_CPF");
    // A blank carrier is no refusal; it takes the code "1".
    if (c.transportadora.trimmed().isEmpty())
        c.transportadora = QStringLiteral("1");
    if (Config_NF(QStringLiteral("Nota_Fiscal-PesoAutomatico")).trimmed() == QLatin1String("S")
        && (nota.totais.pesoBruto.isZero() || nota.totais.pesoLiquido.isZero())) {
        // Told, but the weight does not stop the way to the items.
        ExibeMsg(t("Peso bruto e líquido deve ser informado.|Para que o peso sejá calculado automáticamente deve-se "
                   "informar o peso dos ítens no cadastro de produtos."),
            t("ERRO PESO PROD."), MsgErro);
        // The gross weight gets the focus first; the net weight only when the gross one is filled
        // in.
        nota.paineis.campoFoco
            = nota.totais.pesoBruto.isZero() ? QStringLiteral("C_PesoBruto") : QStringLiteral("C_PesoLiquido");
    }
    // Only the first character counts, so a list text that begins with the code is accepted.
    const QString crt = c.crt.trimmed().left(1);
    if (crt != QLatin1String("1") && crt != QLatin1String("2") && crt != QLatin1String("3"))
        return recusa(nota, t("CRT Inválido! CRT tem que ser 1, 2 ou 3. Consulte seu contador sobre CRT"),
            t("ERRO CRT"), MsgErro, "cb_CRT", true);
    if (c.indicePresenca < 0)
        return recusa(nota, t("O campo Ind. Presença deve ser preenchido"), t("ERRO CAMPO IND. PRESENÇA"), MsgErro,
            "cbbIndPresenca");
    // Position 4 of the list is the option "5-Operação presencial, fora do estabelecimento".
    if (c.indicePresenca == 4 && c.chaveReferenciada.trimmed().isEmpty())
        return recusa(nota,
            t("Quando a presença for definida como \"5-Operação presencial, fora do estabelecimento\", o campo chave "
              "NF "
              "referenciada deve ser preenchido."),
            t("ERRO CAMPO PRESENÇA"), MsgErro, "C_Chave_NF_Referenciada");

    // Reached only with the checks passed, so a refused header triggers no recalculation. The
    // closing is calculated before the taxes.
    CalculaFechamentoFormNF(nota, plataforma::hoje());
    CalculaImpostosNF(nota);
    // The recipient comes after the items on the previous screen: its check leads to the closing.
    Muda_Pagina(nota, nota.politica.itensAntesDoDestinatario ? PaginaFechamento : PaginaItens);
    return true;
}

bool Valida_Tributacao_Itens(NotaEntrada& nota)
{
    // Items recovered from an order are checked against the nature of operation.
    if (nota.pedidoRecuperadoVisivel) {
        try {
            // A silent abort raised during the check counts as a refusal, so it does not travel up
            // to the caller.
            if (!Valida_CST_CSOSN_Pela_NatOper(nota, ModoValidacaoCST::Dataset))
                return false;
        } catch (const AbortoSilencioso&) {
            return false;
        }
    }
    // The last check concerns CSOSN codes with a reduced base, so an issuer outside the Simples is
    // accepted at this point.
    if (!Regime_Simples(nota))
        return true;
    return Valida_CSOSN_com_ReducaoBC(nota);
}

} // namespace pellurix::nfe
