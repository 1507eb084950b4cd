/* A fake of the Epson library for the tests of the type-12 driver and its utility screen: every command
   is written to a journal with its arguments (numbers in decimal, buffers as their length); commands
   answer 0 unless a failure is scripted, and the state query reports the scripted state words and the
   message of the last command. The state query itself is not journaled. Built by the test build only;
   the program never ships it. */
#include "falso_comum.h"

/* While this is not 0, the state query fails with it and writes none of its four buffers. It is
   kept apart from the failures scripted by name, which the query never looks at. */
static int codigoEstado = 0;

/* FalsoEcf_Reiniciar calls this last, after clearing the tables of answers, so these four texts
   take the first four of the 24 slots and leave 20 for the test. A test that scripts one of the
   same names afterwards replaces the text in its slot. Until the first reset no default exists,
   and a reading leaves the caller's buffer as it was. */
static void reinicia_proprio(void)
{
    codigoEstado = 0;
    /* A fiscal day open, coupon number 000123; no coupon open; an empty payment table. */
    FalsoEcf_Resposta("EPSON_Obter_Dados_Jornada",
        "00000000000000000000000000000000000000000000000000000000000001231");
    FalsoEcf_Resposta("EPSON_Obter_Estado_Cupom", "00");
    /* "estado" and "fiscal" are keys of their own, not function names, because the one state query
       fills two buffers and a name holds a single text. */
    FalsoEcf_Resposta("estado", "0000000000000000");
    FalsoEcf_Resposta("fiscal", "1100000010000001");
}

/* The code stays in force for every later state query until it is set again or the fake is reset;
   it does not run out after a number of calls as FalsoEcf_Falha does. */
EXPORTA void FalsoEcf_CodigoEstado(int codigo) { codigoEstado = codigo; }

/* It calls neither anotaf nor resultado. resultado would put "Sucesso" over ultimaMensagem, and
   the query made after a failed command could no longer report that command's message. The
   parameter `retorno` hides the static of the same name in falso_comum.h. */
EXPORTA int CHAMADA EPSON_Obter_Estado_ImpressoraEX(char* impressora, char* fiscal, char* retorno, char* mensagem)
{
    if (codigoEstado != 0)
        return codigoEstado;
    /* Each state word is at most 16 characters and gets no terminator; a shorter scripted text
       leaves the rest of the caller's buffer as it came. */
    responde("estado", impressora, 16);
    responde("fiscal", fiscal, 16);
    /* These four characters are the same after a scripted failure; only the message tells the two
       cases apart. */
    memcpy(retorno, "0000", 4);
    /* ultimaMensagem can hold 159 characters, but at most 100 are copied, again without a
       terminator: "Sucesso" changes 7 characters and no more. */
    memcpy(mensagem, ultimaMensagem, strlen(ultimaMensagem) < 100 ? strlen(ultimaMensagem) : 100);
    return 0;
}

/* The name is turned into text with #, so the journal and FalsoEcf_Falha use exactly the exported
   name; a call gives the line "EPSON_Serial_Fechar_Porta()". Success is the fixed 0 passed to
   resultado, not the shared `retorno`, so FalsoEcf_Retorno changes no answer of this fake. */
#define SEM_ARGS(nome)                                                                                          \
    EXPORTA int CHAMADA nome(void)                                                                              \
    {                                                                                                           \
        anotaf(#nome, "");                                                                                      \
        return resultado(#nome, 0);                                                                             \
    }
/* The text goes through %s, so it must not be null; its line breaks are escaped by escreve, which
   keeps the call on one journal line. */
#define UM_TEXTO(nome)                                                                                          \
    EXPORTA int CHAMADA nome(char* a)                                                                           \
    {                                                                                                           \
        anotaf(#nome, "%s", a);                                                                                 \
        return resultado(#nome, 0);                                                                             \
    }
#define UM_INTEIRO(nome)                                                                                        \
    EXPORTA int CHAMADA nome(int a)                                                                             \
    {                                                                                                           \
        anotaf(#nome, "%d", a);                                                                                 \
        return resultado(#nome, 0);                                                                             \
    }
/* The two arguments share one journal entry: "1000" and 2 are written as (1000|2). */
#define TEXTO_INTEIRO(nome)                                                                                     \
    EXPORTA int CHAMADA nome(char* a, int b)                                                                    \
    {                                                                                                           \
        anotaf(#nome, "%s|%d", a, b);                                                                           \
        return resultado(#nome, 0);                                                                             \
    }
/* A reading: journaled with the buffer's length, filled with the scripted text. */
#define LEITURA_EPSON(nome)                                                                                     \
    EXPORTA int CHAMADA nome(char* buffer)                                                                      \
    {                                                                                                           \
        anotaf(#nome, "%d", (int)strlen(buffer));                                                               \
        responde(#nome, buffer, strlen(buffer));                                                                \
        return resultado(#nome, 0);                                                                             \
    }

/* Written by hand because no macro above takes two integers; the journal keeps the order of the
   parameters, speed first. */
EXPORTA int CHAMADA EPSON_Serial_Abrir_Porta(int velocidade, int porta)
{
    anotaf("EPSON_Serial_Abrir_Porta", "%d|%d", velocidade, porta);
    return resultado("EPSON_Serial_Abrir_Porta", 0);
}
EXPORTA int CHAMADA EPSON_Fiscal_Abrir_Cupom(char* a, char* b, char* c, char* d, int e)
{
    anotaf("EPSON_Fiscal_Abrir_Cupom", "%s|%s|%s|%s|%d", a, b, c, d, e);
    return resultado("EPSON_Fiscal_Abrir_Cupom", 0);
}
EXPORTA int CHAMADA EPSON_Fiscal_Vender_Item(
    char* codigo, char* descricao, char* quantidade, int cq, char* unidade, char* preco, int cp, char* aliquota, int l)
{
    /* The format has nine fields in the order of the signature; a change to one has to be made in
       the other, since the compiler does not check the types passed through anotaf. */
    anotaf("EPSON_Fiscal_Vender_Item", "%s|%s|%s|%d|%s|%s|%d|%s|%d", codigo, descricao, quantidade, cq, unidade, preco,
        cp, aliquota, l);
    return resultado("EPSON_Fiscal_Vender_Item", 0);
}
EXPORTA int CHAMADA EPSON_Fiscal_Desconto_Acrescimo_Subtotal(char* valor, int casas, int desconto, int percentual)
{
    anotaf("EPSON_Fiscal_Desconto_Acrescimo_Subtotal", "%s|%d|%d|%d", valor, casas, desconto, percentual);
    return resultado("EPSON_Fiscal_Desconto_Acrescimo_Subtotal", 0);
}
EXPORTA int CHAMADA EPSON_Fiscal_Pagamento(char* a, char* b, int c, char* d, char* e)
{
    anotaf("EPSON_Fiscal_Pagamento", "%s|%s|%d|%s|%s", a, b, c, d, e);
    return resultado("EPSON_Fiscal_Pagamento", 0);
}
EXPORTA int CHAMADA EPSON_Fiscal_Imprimir_Mensagem(
    char* a, char* b, char* c, char* d, char* e, char* f, char* g, char* h)
{
    anotaf("EPSON_Fiscal_Imprimir_Mensagem", "%s|%s|%s|%s|%s|%s|%s|%s", a, b, c, d, e, f, g, h);
    return resultado("EPSON_Fiscal_Imprimir_Mensagem", 0);
}
EXPORTA int CHAMADA EPSON_Fiscal_Fechar_Cupom(int a, int b)
{
    anotaf("EPSON_Fiscal_Fechar_Cupom", "%d|%d", a, b);
    return resultado("EPSON_Fiscal_Fechar_Cupom", 0);
}
EXPORTA int CHAMADA EPSON_RelatorioFiscal_RZ(char* a, char* b, int c, char* d)
{
    /* The last argument is journaled as its length and is not filled, so the caller must pass a
       terminated string: one of 20 blanks shows as 20. */
    anotaf("EPSON_RelatorioFiscal_RZ", "%s|%s|%d|%d", a, b, c, (int)strlen(d));
    return resultado("EPSON_RelatorioFiscal_RZ", 0);
}
EXPORTA int CHAMADA EPSON_RelatorioFiscal_Leitura_MF(char* a, char* b, int c, char* d, char* e, int* f, int g)
{
    /* `d` appears as its length, while `*f` is read and never written, so the caller must set that
       integer before the call. */
    anotaf("EPSON_RelatorioFiscal_Leitura_MF", "%s|%s|%d|%d|%s|%d|%d", a, b, c, (int)strlen(d), e, *f, g);
    return resultado("EPSON_RelatorioFiscal_Leitura_MF", 0);
}
EXPORTA int CHAMADA EPSON_Config_Forma_Pagamento(int a, char* b, char* c)
{
    anotaf("EPSON_Config_Forma_Pagamento", "%d|%s|%s", a, b, c);
    return resultado("EPSON_Config_Forma_Pagamento", 0);
}
EXPORTA int CHAMADA EPSON_NaoFiscal_Cancelar_Pagamento(char* a, char* b, char* c, int d)
{
    anotaf("EPSON_NaoFiscal_Cancelar_Pagamento", "%s|%s|%s|%d", a, b, c, d);
    return resultado("EPSON_NaoFiscal_Cancelar_Pagamento", 0);
}
EXPORTA int CHAMADA EPSON_NaoFiscal_Abrir_CCD(char* a, char* b, int c, char* d)
{
    anotaf("EPSON_NaoFiscal_Abrir_CCD", "%s|%s|%d|%s", a, b, c, d);
    return resultado("EPSON_NaoFiscal_Abrir_CCD", 0);
}

/* Each line expands to a whole function, hence no semicolon. The readings measure the caller's
   buffer with strlen before writing, so it must arrive filled and terminated: 16 blanks are
   journaled as 16 and take at most 16 characters, an empty string takes none. They fill the buffer
   even when a failure is scripted, because resultado runs last. */
SEM_ARGS(EPSON_Serial_Fechar_Porta)
SEM_ARGS(EPSON_RelatorioFiscal_Abrir_Jornada)
SEM_ARGS(EPSON_Fiscal_Cancelar_Cupom)
SEM_ARGS(EPSON_RelatorioFiscal_LeituraX)
SEM_ARGS(EPSON_Config_Horario_Verao)
SEM_ARGS(EPSON_Impressora_Abrir_Gaveta)
UM_TEXTO(EPSON_NaoFiscal_Imprimir_Linha)
UM_TEXTO(EPSON_NaoFiscal_Abrir_Relatorio_Gerencial)
UM_INTEIRO(EPSON_NaoFiscal_Fechar_CCD)
UM_INTEIRO(EPSON_NaoFiscal_Fechar_Relatorio_Gerencial)
TEXTO_INTEIRO(EPSON_Config_Aliquota)
TEXTO_INTEIRO(EPSON_NaoFiscal_Sangria)
TEXTO_INTEIRO(EPSON_NaoFiscal_Fundo_Troco)
LEITURA_EPSON(EPSON_Obter_Estado_Impressora)
LEITURA_EPSON(EPSON_Obter_Dados_Jornada)
LEITURA_EPSON(EPSON_Obter_Estado_Cupom)
LEITURA_EPSON(EPSON_Obter_Tabela_Pagamentos)

/* ---- a few more, for the utility screen ---- */

LEITURA_EPSON(EPSON_Fiscal_Obter_SubTotal)
EXPORTA int CHAMADA EPSON_Serial_Abrir_PortaAD(char* velocidade, char* porta)
{
    /* The lengths must be taken before the two buffers are written below, so that the journal
       shows what the caller passed. */
    anotaf("EPSON_Serial_Abrir_PortaAD", "%d|%d", (int)strlen(velocidade), (int)strlen(porta));
    /* Six characters without a terminator, whatever length was measured; the buffer needs room for
       them, and what follows them stays the caller's. */
    memcpy(velocidade, "115200", 6);
    porta[0] = '1';
    return resultado("EPSON_Serial_Abrir_PortaAD", 0);
}
EXPORTA int CHAMADA EPSON_Obter_Estado_Corte_Papel(int* habilitado)
{
    /* The empty format gives empty parentheses in the journal: the pointer is an output, and its
       value on entry is not read. */
    anotaf("EPSON_Obter_Estado_Corte_Papel", "");
    *habilitado = 1;
    return resultado("EPSON_Obter_Estado_Corte_Papel", 0);
}
EXPORTA int CHAMADA EPSON_Config_Totalizador_NaoFiscal(char* nome, int* indice)
{
    anotaf("EPSON_Config_Totalizador_NaoFiscal", "%s", nome);
    *indice = 4;
    /* The index 4 is already stored at this point, so the caller receives it along with a scripted
       failure code too. */
    return resultado("EPSON_Config_Totalizador_NaoFiscal", 0);
}
