/* A fake of the Elgin library for the tests of the type-10 driver: every command is written to a journal
   with its arguments; the return code, the fiscal flags, the printer state and the texts of the reading
   functions are scripted through the FalsoEcf_ functions. The code of Elgin_AbrePortaSerial is scripted
   apart. Built by the test build only; the program never ships it. */
#include "falso_comum.h"

static int flags = 0;
static int codigoPorta = 1;
static int estado = 1, ack = 6;

static void reinicia_proprio(void)
{
    flags = 0;
    codigoPorta = 1;
    estado = 1;
    ack = 6;
}

EXPORTA void FalsoEcf_Flags(int f) { flags = f; }
EXPORTA void FalsoEcf_Porta(int codigo) { codigoPorta = codigo; }
EXPORTA void FalsoEcf_Estado(int codigo, int a)
{
    estado = codigo;
    ack = a;
}

EXPORTA int CHAMADA Elgin_AbrePortaSerial(void)
{
    const char* args[] = { "" };
    anota("Elgin_AbrePortaSerial", 0, args);
    return codigoPorta;
}
EXPORTA int CHAMADA Elgin_RetornoImpressora(int* erro, char* mensagem)
{
    *erro = 99;
    responde("Elgin_RetornoImpressora", mensagem, 100);
    return 1;
}
EXPORTA int CHAMADA Elgin_FlagsFiscais(int* f)
{
    const char* args[] = { "" };
    anota("Elgin_FlagsFiscais", 0, args);
    *f = flags;
    return retorno;
}
EXPORTA int CHAMADA Elgin_VerificaEstadoImpressora(int* a, int* s1, int* s2)
{
    const char* args[] = { "" };
    anota("Elgin_VerificaEstadoImpressora", 0, args);
    *a = ack;
    *s1 = *s2 = 0;
    return estado;
}
EXPORTA int CHAMADA Elgin_VendeItem(char* codigo, char* descricao, char* aliquota, char* tipoQuantidade,
    char* quantidade, int casas, char* valor, char* tipoDesconto, char* desconto)
{
    char c[8];
    const char* args[] = { codigo, descricao, aliquota, tipoQuantidade, quantidade, c, valor, tipoDesconto, desconto };
    snprintf(c, sizeof c, "%d", casas);
    anota("Elgin_VendeItem", 9, args);
    return retorno;
}

COMANDO(Elgin_FechaPortaSerial, 0, void)
COMANDO(Elgin_AbreCupom, 1, char* a)
COMANDO(Elgin_IniciaFechamentoCupom, 3, char* a, char* b, char* c)
COMANDO(Elgin_EfetuaFormaPagamento, 2, char* a, char* b)
COMANDO(Elgin_TerminaFechamentoCupom, 1, char* a)
COMANDO(Elgin_CancelaCupom, 0, void)
COMANDO(Elgin_LeituraX, 0, void)
COMANDO(Elgin_ReducaoZ, 2, char* a, char* b)
COMANDO(Elgin_ProgramaHorarioVerao, 0, void)
COMANDO(Elgin_AcionaGaveta, 0, void)
COMANDO(Elgin_Sangria, 1, char* a)
COMANDO(Elgin_Suprimento, 2, char* a, char* b)
COMANDO(Elgin_ProgramaFormaPagamentoMFD, 2, char* a, char* b)
COMANDO(Elgin_LeituraMemoriaFiscalData, 3, char* a, char* b, char* c)
COMANDO(Elgin_AbreComprovanteNaoFiscalVinculado, 3, char* a, char* b, char* c)
COMANDO(Elgin_UsaComprovanteNaoFiscalVinculado, 1, char* a)
COMANDO(Elgin_FechaComprovanteNaoFiscalVinculado, 0, void)
COMANDO(Elgin_AbreRelatorioGerencial, 0, void)
COMANDO(Elgin_RelatorioGerencial, 1, char* a)
COMANDO(Elgin_FechaRelatorioGerencial, 0, void)
LEITURA(Elgin_NumeroCupom)
LEITURA(Elgin_NumeroReducoes)
LEITURA(Elgin_NumeroSerie)
LEITURA(Elgin_GrandeTotal)
LEITURA(Elgin_NumeroOperacoesNaoFiscais)
LEITURA(Elgin_VendaBruta)
